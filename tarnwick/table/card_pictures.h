// The card pictures the table draws: each file held as its compressed bytes, and scaled once for
// each size it is drawn at, so a redraw of the whole hand only copies pixels and no full-size
// picture stays decoded. The sizes of a new table layout are scaled ahead on a worker thread,
// so the first frame at a new size finds them ready. GUI thread (the worker is internal).
#pragma once

#include <tarnwick/shell/window_resize.h>
#include <tarnwick/table/picture_scaling.h>

#include <rulewright/rules/card.h>
#include <widgetry/fit_mode.h>

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace tarnwick::table {

class CardPictures {
 public:
  // The pictures of the cards folder and the card back of the application's state (the asset
  // folders when the state has none).
  static CardPictures& instance();
  ~CardPictures();

  // The card's face, or the back, drawn into `box` by `mode`: the pixmap and where it goes.
  struct Drawn {
    const QPixmap* pixmap = nullptr;  // null when the picture cannot be loaded
    QRectF target;
  };
  Drawn face(const rulewright::Card& card, const QRectF& box, widgetry::FitMode mode);
  Drawn back(const QRectF& box, widgetry::FitMode mode);

  // A box the table draws cards into.
  struct Box {
    QSizeF size;
    widgetry::FitMode mode = widgetry::FitMode::contain;
    bool operator==(const Box&) const = default;
  };
  // Scales the back and every face for each of `boxes` on the worker; sizes no box names any
  // more are dropped. A call with the boxes of the call before does nothing.
  void prepare(const std::vector<Box>& boxes);
  // Waits until the worker has scaled all that was asked of it, and takes it in.
  void finish_preparing();

  // How many times a picture was decoded (on either thread), and how many sizes are held.
  std::size_t decoded_count() const { return decodes_.load(); }
  std::size_t scaled_count() const { return scaled_.size(); }

 private:
  using Key = std::tuple<QString, int, int>;  // file and pixel size
  struct Job {
    QString file;
    QByteArray bytes;
    std::vector<QSize> sizes;
  };

  CardPictures() = default;
  Drawn drawn(const QString& file, const QRectF& box, widgetry::FitMode mode);
  const PictureSource& source(const QString& file);
  // Scales `sizes` of `file` here, and takes them out of what the worker has still to do.
  void scale_now(const QString& file, std::vector<QSize> sizes);
  void adopt_ready();
  void start_worker();
  void stop_worker();
  void work(std::stop_token stop);

  std::map<QString, PictureSource> sources_;
  std::map<Key, QPixmap> scaled_;
  std::vector<Box> prepared_boxes_;
  std::set<Key> wanted_;  // what the latest preparation asked for

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<Job> jobs_;
  QString busy_;  // the file the worker scales now
  std::vector<std::pair<Key, QImage>> ready_;
  std::atomic<bool> has_ready_ = false;
  std::atomic<std::size_t> decodes_ = 0;
  std::jthread worker_;
};

// The boxes the table draws cards into at `sizes`: the hand's cards, a trick's cards and the
// flying backs, and the bottom pile.
std::vector<CardPictures::Box> table_card_boxes(const shell::TableSizes& sizes);

}  // namespace tarnwick::table

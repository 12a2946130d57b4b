// The card pictures the table draws: each file held as its compressed bytes, and scaled once for
// each size it is drawn at, so a redraw of the whole hand only copies pixels and no full-size
// picture stays decoded. The sizes of a new table layout are scaled ahead on a worker thread;
// until they are in, a picture is drawn from a size already held, scaled as it is drawn, so no
// frame waits for a picture to be scaled. GUI thread. The cache belongs to its owner (the
// application, a test), which hands it to the tables that draw from it; its worker runs only
// while the owner holds a `CardPictureWorker` on it, which stops it in the owner's order;
// without one, sizes are scaled at once on the GUI thread.
#pragma once

#include <tarnwick/shell/window_resize.h>
#include <tarnwick/table/picture_scaling.h>

#include <rulewright/rules/card.h>
#include <uiclock/schedule_once.h>
#include <widgetry/fit_mode.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace tarnwick::shell {
struct StartFacts;
}  // namespace tarnwick::shell

namespace tarnwick::table {

class CardFiles;

class CardPictures {
 public:
  // The pictures of the cards folder and the card back that `facts` name (the asset folders when
  // they name none); `facts` must outlive the cache.
  explicit CardPictures(const shell::StartFacts& facts);
  ~CardPictures();
  CardPictures(const CardPictures&) = delete;
  CardPictures& operator=(const CardPictures&) = delete;

  // The card's face, or the back, drawn into `box` by `mode`: the pixmap and where it goes. A
  // stand-in is the picture at another size, drawn scaled until its own size is in; `waiting`,
  // when given, is repainted then.
  struct Drawn {
    const QPixmap* pixmap = nullptr;  // null when the picture cannot be loaded
    QRectF target;
    bool stand_in = false;
  };
  Drawn face(const rulewright::Card& card, const QRectF& box, widgetry::FitMode mode,
             QWidget* waiting = nullptr);
  Drawn back(const QRectF& box, widgetry::FitMode mode, QWidget* waiting = nullptr);

  // A box the table draws cards into.
  struct Box {
    QSizeF size;
    widgetry::FitMode mode = widgetry::FitMode::contain;
    bool operator==(const Box&) const = default;
  };
  // Scales the back and every face for each of `boxes` on the worker, which starts on them a
  // moment later, once the first frame of the new layout is drawn; sizes no box names any more
  // are dropped. A call with the boxes of the call before does nothing.
  void prepare(const std::vector<Box>& boxes);
  // Waits until the worker has scaled all that was asked of it, and takes it in: the widgets
  // that drew stand-ins are repainted.
  void finish_preparing();
  // `prepare` for the boxes of the table's layout; while deferred it only notes them, and
  // `resume_preparing` scales them: the program's start-up reads and scales no picture before its
  // table takes input, since no card is shown before the deal.
  void prepare_layout(const std::vector<Box>& boxes);
  void defer_preparing();
  void resume_preparing();

  // How many times a picture was decoded (on either thread), and how many sizes are held.
  std::size_t decoded_count() const { return decodes_.load(); }
  std::size_t scaled_count() const { return scaled_.size(); }
  bool worker_running() const { return worker_.joinable(); }
  // Whether the worker has pictures it may scale now: a new layout's only a moment after it.
  bool worker_busy();

 private:
  using Key = std::tuple<QString, int, int>;  // file and pixel size
  struct Job {
    QString file;
    QByteArray bytes;
    std::vector<QSize> sizes;
  };

  friend class CardPictureWorker;
  Drawn drawn(const QString& file, const QRectF& box, widgetry::FitMode mode, QWidget* waiting);
  const PictureSource& source(const QString& file);
  // The size of `file` held nearest to `pixels`, none when no size is held.
  const QPixmap* nearest_held(const QString& file, QSize pixels) const;
  // Asks the worker for a size no preparation named.
  void scale_later(const QString& file, QSize pixels);
  // Scales `sizes` of `file` here, and takes them out of what the worker has still to do.
  void scale_now(const QString& file, std::vector<QSize> sizes);
  void adopt_ready();
  // Takes in what the worker has scaled; once it has done all, the sizes of layouts before are
  // dropped and the widgets that drew stand-ins repainted.
  void take_in();
  bool worker_idle();
  // Lets the worker start on the latest layout's pictures.
  void hand_over();
  void start_worker();
  void stop_worker();
  void hold_worker(bool hold);
  void work(std::stop_token stop);

  std::unique_ptr<CardFiles> files_;
  std::map<QString, PictureSource> sources_;
  std::map<Key, QPixmap> scaled_;
  std::vector<Box> prepared_boxes_;
  bool deferred_ = false;
  std::vector<Box> deferred_boxes_;
  std::set<Key> wanted_;  // what the latest preparation asked for
  std::vector<QPointer<QWidget>> waiting_;
  int worker_holders_ = 0;  // the CardPictureWorkers held

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<Job> jobs_;
  bool handed_over_ = true;  // false while the latest layout's jobs wait for their hand-over
  QString busy_;             // the file the worker scales now
  std::vector<std::pair<Key, QImage>> ready_;
  std::atomic<std::size_t> decodes_ = 0;
  std::jthread worker_;
  uiclock::ScheduledCall hand_over_;
  // The worker's call to take its pictures in may come after the cache is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// An owner's hold on the pictures' worker thread: the application holds one and stops it before
// the services, a test before its clock. When the last hold is stopped (or destroyed), new work
// is refused and the thread is ended and joined; the pictures scale at once from then on. GUI
// thread.
class CardPictureWorker {
 public:
  // `pictures` must outlive the hold.
  explicit CardPictureWorker(CardPictures& pictures);
  ~CardPictureWorker();
  CardPictureWorker(const CardPictureWorker&) = delete;
  CardPictureWorker& operator=(const CardPictureWorker&) = delete;
  void stop();

 private:
  CardPictures& pictures_;
  bool held_ = true;
};

// Draws what `face` or `back` gave: a stand-in scaled into its place.
void draw_picture(QPainter& painter, const CardPictures::Drawn& drawn);

// The boxes the table draws cards into at `sizes`: the hand's cards, a trick's cards and the
// flying backs, and the bottom pile.
std::vector<CardPictures::Box> table_card_boxes(const shell::TableSizes& sizes);

}  // namespace tarnwick::table

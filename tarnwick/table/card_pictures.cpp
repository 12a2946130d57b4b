#include <packages/asset_path/asset_path.h>
#include <rulewright/rules/deck.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/hand_order.h>
#include <tarnwick/table/table_sizes.h>

#include <QCoreApplication>

#include <algorithm>
#include <exception>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tarnwick::table {

namespace {

// Scaled sizes kept at most: those of the latest layout, and a few drawn at other sizes.
constexpr std::size_t MAX_SCALED = 400;

QString card_folder() {
  const auto& folder = shell::app_state().facts.card_path;
  return QString::fromStdString((folder.empty() ? asset_path::join("cards") : folder).string());
}

QString card_face_file(const rulewright::Card& card) {
  return card_folder() + '/' + QString::fromStdString(card_picture_name(card));
}

QString card_back_file() {
  const std::string& back = shell::app_state().facts.CARD_BACK;
  if (!back.empty()) return QString::fromStdString(back);
  const auto found = asset_path::find("images/cardback.png");
  return found ? QString::fromStdString(found->string()) : QString();
}

// The back first: the deal's flights draw it before any face.
std::vector<QString> every_card_file() {
  std::vector<QString> files;
  if (QString back = card_back_file(); !back.isEmpty()) files.push_back(std::move(back));
  for (const rulewright::Card& card : rulewright::create_deck(1)) {
    QString file = card_face_file(card);
    if (std::find(files.begin(), files.end(), file) == files.end())
      files.push_back(std::move(file));
  }
  return files;
}

}  // namespace

CardPictures& CardPictures::instance() {
  static CardPictures pictures;
  return pictures;
}

CardPictures::~CardPictures() { stop_worker(); }

const PictureSource& CardPictures::source(const QString& file) {
  auto it = sources_.find(file);
  if (it == sources_.end()) {
    PictureSource read = read_picture_source(file);
    if (!read.size.isValid())
      TARN_LOG_WARN("Card picture {} cannot be loaded.", file.toStdString());
    it = sources_.emplace(file, std::move(read)).first;
  }
  return it->second;
}

CardPictures::Drawn CardPictures::drawn(const QString& file, const QRectF& box,
                                        widgetry::FitMode mode) {
  const PictureSource& picture = source(file);
  if (!picture.size.isValid()) return {nullptr, box};
  const QRectF target = widgetry::fit_rect(QSizeF(picture.size), box, mode);
  const QSize pixels = drawn_pixel_size(picture.size, box.size(), mode);
  const Key key{file, pixels.width(), pixels.height()};
  auto it = scaled_.find(key);
  if (it == scaled_.end() && has_ready_.load()) {
    adopt_ready();
    it = scaled_.find(key);
  }
  if (it == scaled_.end()) {
    scale_now(file, {pixels});
    it = scaled_.find(key);
  }
  if (it == scaled_.end() || it->second.isNull()) return {nullptr, box};
  return {&it->second, QRectF(target.topLeft(), QSizeF(pixels))};
}

CardPictures::Drawn CardPictures::face(const rulewright::Card& card, const QRectF& box,
                                       widgetry::FitMode mode) {
  return drawn(card_face_file(card), box, mode);
}

CardPictures::Drawn CardPictures::back(const QRectF& box, widgetry::FitMode mode) {
  return drawn(card_back_file(), box, mode);
}

void CardPictures::scale_now(const QString& file, std::vector<QSize> sizes) {
  {
    // A frame waits for no more than it draws: the worker keeps the file's other sizes, and a
    // file it is scaling now is scaled here too rather than waited for.
    std::lock_guard lock(mutex_);
    const auto job =
        std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.file == file; });
    if (job != jobs_.end()) {
      std::erase_if(job->sizes, [&](QSize s) {
        return std::find(sizes.begin(), sizes.end(), s) != sizes.end();
      });
      if (job->sizes.empty()) jobs_.erase(job);
    }
  }
  adopt_ready();
  std::erase_if(sizes, [&](QSize s) { return scaled_.count({file, s.width(), s.height()}) > 0; });
  if (sizes.empty()) return;
  std::vector<QImage> images = scaled_pictures(source(file).bytes, sizes);
  ++decodes_;
  if (scaled_.size() + sizes.size() > MAX_SCALED)
    std::erase_if(scaled_, [this](const auto& e) { return wanted_.count(e.first) == 0; });
  if (scaled_.size() + sizes.size() > MAX_SCALED) scaled_.clear();
  for (std::size_t i = 0; i < sizes.size(); ++i)
    scaled_.emplace(Key{file, sizes[i].width(), sizes[i].height()},
                    QPixmap::fromImage(std::move(images[i])));
}

void CardPictures::adopt_ready() {
  std::vector<std::pair<Key, QImage>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(ready_);
    has_ready_ = false;
  }
  // What an earlier layout asked for and came late is dropped.
  for (auto& [key, image] : ready)
    if (wanted_.count(key) > 0) scaled_.emplace(key, QPixmap::fromImage(std::move(image)));
}

void CardPictures::prepare(const std::vector<Box>& boxes) {
  std::vector<Box> usable;
  for (const Box& b : boxes)
    if (!b.size.isEmpty() && std::find(usable.begin(), usable.end(), b) == usable.end())
      usable.push_back(b);
  if (usable == prepared_boxes_) return;
  prepared_boxes_ = usable;
  adopt_ready();
  wanted_.clear();
  std::deque<Job> jobs;
  for (const QString& file : every_card_file()) {
    const PictureSource& picture = source(file);
    if (!picture.size.isValid()) continue;
    Job job{file, picture.bytes, {}};
    for (const Box& b : usable) {
      const QSize pixels = drawn_pixel_size(picture.size, b.size, b.mode);
      const Key key{file, pixels.width(), pixels.height()};
      if (!wanted_.insert(key).second) continue;
      if (scaled_.count(key) == 0) job.sizes.push_back(pixels);
    }
    if (!job.sizes.empty()) jobs.push_back(std::move(job));
  }
  // The sizes of the layout before are drawn no more.
  std::erase_if(scaled_, [this](const auto& e) { return wanted_.count(e.first) == 0; });
  const bool work = !jobs.empty();
  {
    std::lock_guard lock(mutex_);
    jobs_ = std::move(jobs);
  }
  if (work) start_worker();
  changed_.notify_all();
}

void CardPictures::finish_preparing() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && busy_.isEmpty(); });
  }
  adopt_ready();
}

void CardPictures::start_worker() {
  if (worker_.joinable()) return;
  worker_ = std::jthread([this](std::stop_token stop) { work(std::move(stop)); });
  // The worker ends while Qt is still whole: its image readers use Qt's plugin loader.
  if (QCoreApplication::instance() != nullptr)
    qAddPostRoutine([] { CardPictures::instance().stop_worker(); });
}

void CardPictures::stop_worker() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
  worker_ = std::jthread();
  std::lock_guard lock(mutex_);
  jobs_.clear();
  busy_.clear();
  // A later layout asks again, of a new worker.
  prepared_boxes_.clear();
}

void CardPictures::work(std::stop_token stop) {
#ifdef __linux__
  // Below the GUI thread: on a busy or a single core the frames go first.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
  std::unique_lock lock(mutex_);
  while (changed_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = job.file;
    lock.unlock();
    std::vector<QImage> images;
    try {
      images = scaled_pictures(job.bytes, job.sizes);
    } catch (const std::exception& e) {
      TARN_LOG_ERROR("Card picture {} cannot be scaled: {}", job.file.toStdString(), e.what());
    }
    ++decodes_;
    lock.lock();
    for (std::size_t i = 0; i < images.size(); ++i)
      ready_.emplace_back(Key{job.file, job.sizes[i].width(), job.sizes[i].height()},
                          std::move(images[i]));
    busy_.clear();
    has_ready_ = true;
    changed_.notify_all();
  }
}

std::vector<CardPictures::Box> table_card_boxes(const shell::TableSizes& sizes) {
  constexpr double S = CARD_DISPLAY_SCALE;
  const QSizeF card(sizes.card_width, sizes.card_height);
  return {{card, widgetry::FitMode::fill},
          {card * S, widgetry::FitMode::contain},
          {card * S * S, widgetry::FitMode::contain}};
}

}  // namespace tarnwick::table

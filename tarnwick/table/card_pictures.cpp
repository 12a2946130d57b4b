#include <packages/asset_path/asset_path.h>
#include <rulewright/rules/deck.h>
#include <tarnlog/logger.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/hand_order.h>
#include <tarnwick/table/table_sizes.h>
#include <uiclock/schedule_once.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tarnwick::table {

namespace {

// Scaled sizes kept at most: those of the latest layout, and a few drawn at other sizes.
constexpr std::size_t MAX_SCALED = 400;

// A new layout's pictures go to the worker a moment after the layout: the frame that first draws
// it, the dearest of a resize (a new window buffer to fill), keeps its core to itself.
constexpr double HAND_OVER_DELAY = 0.025;

}  // namespace

// The files of the cards as the facts name them. Their paths are worked out once for each
// naming: finding an asset asks the file system, too slow for every card drawn.
class CardFiles {
 public:
  explicit CardFiles(const shell::StartFacts& facts) : facts_(facts) {}

  const QString& face(const rulewright::Card& card) {
    refresh();
    const std::string name = card_picture_name(card);
    auto it = faces_.find(name);
    if (it == faces_.end())
      it = faces_.emplace(name, folder_ + '/' + QString::fromStdString(name)).first;
    return it->second;
  }
  const QString& back() {
    refresh();
    return back_;
  }

 private:
  // The load sequence may name the files after the cache was made.
  void refresh() {
    const shell::StartFacts& facts = facts_;
    if (known_ && facts.card_path == card_path_ && facts.CARD_BACK == card_back_) return;
    known_ = true;
    card_path_ = facts.card_path;
    card_back_ = facts.CARD_BACK;
    faces_.clear();
    folder_ = QString::fromStdString(
        (card_path_.empty() ? asset_path::join("cards") : card_path_).string());
    if (!card_back_.empty()) {
      back_ = QString::fromStdString(card_back_);
    } else {
      const auto found = asset_path::find("images/cardback.png");
      back_ = found ? QString::fromStdString(found->string()) : QString();
    }
  }

  const shell::StartFacts& facts_;
  bool known_ = false;
  std::filesystem::path card_path_;
  std::string card_back_;
  QString folder_;
  QString back_;
  std::map<std::string, QString> faces_;
};

namespace {

// The back first: the deal's flights draw it before any face.
std::vector<QString> every_card_file(CardFiles& card_files) {
  std::vector<QString> files;
  if (const QString& back = card_files.back(); !back.isEmpty()) files.push_back(back);
  for (const rulewright::Card& card : rulewright::create_deck(1)) {
    const QString& file = card_files.face(card);
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}

}  // namespace

CardPictures::CardPictures(const shell::StartFacts& facts)
    : files_(std::make_unique<CardFiles>(facts)) {}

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
                                        widgetry::FitMode mode, QWidget* waiting) {
  const PictureSource& picture = source(file);
  if (!picture.size.isValid()) return {nullptr, box};
  const QRectF target = widgetry::fit_rect(QSizeF(picture.size), box, mode);
  const QSize pixels = drawn_pixel_size(picture.size, box.size(), mode);
  const QRectF place(target.topLeft(), QSizeF(pixels));
  const Key key{file, pixels.width(), pixels.height()};
  if (auto it = scaled_.find(key); it != scaled_.end())
    return {it->second.isNull() ? nullptr : &it->second, place};
  // A frame scales no picture: another size stands in while the worker scales this one. Only
  // a picture held at no size yet is scaled here, once.
  if (const QPixmap* other = worker_holders_ > 0 ? nearest_held(file, pixels) : nullptr) {
    scale_later(file, pixels);
    if (waiting != nullptr &&
        std::find(waiting_.begin(), waiting_.end(), waiting) == waiting_.end())
      waiting_.emplace_back(waiting);
    return {other, place, true};
  }
  scale_now(file, {pixels});
  const auto it = scaled_.find(key);
  if (it == scaled_.end() || it->second.isNull()) return {nullptr, box};
  return {&it->second, place};
}

CardPictures::Drawn CardPictures::face(const rulewright::Card& card, const QRectF& box,
                                       widgetry::FitMode mode, QWidget* waiting) {
  return drawn(files_->face(card), box, mode, waiting);
}

CardPictures::Drawn CardPictures::back(const QRectF& box, widgetry::FitMode mode,
                                       QWidget* waiting) {
  return drawn(files_->back(), box, mode, waiting);
}

const QPixmap* CardPictures::nearest_held(const QString& file, QSize pixels) const {
  const QPixmap* best = nullptr;
  int best_gap = 0;
  for (auto it = scaled_.lower_bound({file, 0, 0});
       it != scaled_.end() && std::get<0>(it->first) == file; ++it) {
    if (it->second.isNull()) continue;
    const int gap = std::abs(it->second.width() - pixels.width()) +
                    std::abs(it->second.height() - pixels.height());
    if (best == nullptr || gap < best_gap) {
      best = &it->second;
      best_gap = gap;
    }
  }
  return best;
}

void CardPictures::scale_later(const QString& file, QSize pixels) {
  if (!wanted_.insert({file, pixels.width(), pixels.height()}).second) return;
  {
    std::lock_guard lock(mutex_);
    const auto job =
        std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.file == file; });
    if (job != jobs_.end()) {
      job->sizes.push_back(pixels);
    } else {
      jobs_.push_back({file, source(file).bytes, {pixels}});
    }
  }
  start_worker();
  changed_.notify_all();
}

void CardPictures::scale_now(const QString& file, std::vector<QSize> sizes) {
  {
    // The worker keeps the file's other sizes, and a file it is scaling now is scaled here too
    // rather than waited for.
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
  }
  // What an earlier layout asked for and came late is dropped.
  for (auto& [key, image] : ready)
    if (wanted_.count(key) > 0) scaled_.emplace(key, QPixmap::fromImage(std::move(image)));
}

bool CardPictures::worker_idle() {
  std::lock_guard lock(mutex_);
  return jobs_.empty() && busy_.isEmpty();
}

bool CardPictures::worker_busy() {
  std::lock_guard lock(mutex_);
  return handed_over_ && (!jobs_.empty() || !busy_.isEmpty());
}

void CardPictures::take_in() {
  adopt_ready();
  if (!worker_idle()) return;
  // Every size of the latest layout is in: the stand-ins of the layouts before go.
  std::erase_if(scaled_, [this](const auto& e) { return wanted_.count(e.first) == 0; });
  std::vector<QPointer<QWidget>> waiting;
  waiting.swap(waiting_);
  for (const QPointer<QWidget>& w : waiting)
    if (w) w->update();
}

void CardPictures::defer_preparing() { deferred_ = true; }

void CardPictures::resume_preparing() {
  if (!deferred_) return;
  deferred_ = false;
  prepare(std::exchange(deferred_boxes_, {}));
}

void CardPictures::prepare_layout(const std::vector<Box>& boxes) {
  if (deferred_) {
    deferred_boxes_ = boxes;
    return;
  }
  prepare(boxes);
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
  for (const QString& file : every_card_file(*files_)) {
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
  if (worker_holders_ == 0) {
    for (Job& job : jobs) scale_now(job.file, std::move(job.sizes));
    jobs.clear();
  }
  // The sizes of the layout before stand in until the worker has scaled the new ones.
  const bool work = !jobs.empty();
  {
    std::lock_guard lock(mutex_);
    jobs_ = std::move(jobs);
    handed_over_ = !work;
  }
  hand_over_.cancel();
  if (work) {
    start_worker();
    hand_over_ = uiclock::schedule_once(
        [this, alive = std::weak_ptr<int>(alive_)] {
          if (!alive.expired()) hand_over();
        },
        HAND_OVER_DELAY);
  }
  changed_.notify_all();
  if (!work) take_in();
}

void CardPictures::hand_over() {
  hand_over_.cancel();
  {
    std::lock_guard lock(mutex_);
    handed_over_ = true;
  }
  changed_.notify_all();
}

void CardPictures::finish_preparing() {
  resume_preparing();
  hand_over();
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && busy_.isEmpty(); });
  }
  take_in();
}

void CardPictures::start_worker() {
  if (worker_.joinable()) return;
  worker_ = std::jthread([this](std::stop_token stop) { work(std::move(stop)); });
}

void CardPictures::stop_worker() {
  hand_over_.cancel();
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
  worker_ = std::jthread();
  std::lock_guard lock(mutex_);
  jobs_.clear();
  busy_.clear();
  handed_over_ = true;
  // A later layout asks again, of a new worker.
  prepared_boxes_.clear();
}

void CardPictures::hold_worker(bool hold) {
  worker_holders_ += hold ? 1 : -1;
  if (worker_holders_ == 0) stop_worker();
}

CardPictureWorker::CardPictureWorker(CardPictures& pictures) : pictures_(pictures) {
  pictures_.hold_worker(true);
}

CardPictureWorker::~CardPictureWorker() { stop(); }

void CardPictureWorker::stop() {
  if (!held_) return;
  held_ = false;
  pictures_.hold_worker(false);
}

void CardPictures::work(std::stop_token stop) {
#ifdef __linux__
  // Below the GUI thread: on a busy or a single core the frames go first.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
  std::unique_lock lock(mutex_);
  while (changed_.wait(lock, stop, [this] { return handed_over_ && !jobs_.empty(); })) {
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
    changed_.notify_all();
    if (jobs_.empty()) {
      // The GUI thread takes the pictures in once all are scaled: one repaint, not one a file.
      // Posted unlocked: the clock's own lock is never taken under this one.
      lock.unlock();
      uiclock::schedule_once([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired()) take_in();
      });
      lock.lock();
    }
  }
}

void draw_picture(QPainter& painter, const CardPictures::Drawn& drawn) {
  if (drawn.pixmap == nullptr) return;
  if (!drawn.stand_in) {
    painter.drawPixmap(drawn.target.topLeft(), *drawn.pixmap);
    return;
  }
  // Unsmoothed: a stand-in shows for a few frames, and a frame that scales smoothly is late.
  painter.drawPixmap(drawn.target, *drawn.pixmap, QRectF(drawn.pixmap->rect()));
}

std::vector<CardPictures::Box> table_card_boxes(const shell::TableSizes& sizes) {
  constexpr double S = CARD_DISPLAY_SCALE;
  const QSizeF card(sizes.card_width, sizes.card_height);
  return {{card, widgetry::FitMode::fill},
          {card * S, widgetry::FitMode::contain},
          {card * S * S, widgetry::FitMode::contain}};
}

}  // namespace tarnwick::table

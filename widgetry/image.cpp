#include <widgetry/frame_archive.h>
#include <widgetry/image.h>
#include <widgetry/resources.h>

#include <tarnlog/logger.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QShowEvent>

namespace widgetry {

Image::Image(QWidget* parent) : Widget(parent) {}

void Image::set_source(const QString& source) {
  source_ = source;
  load();
}

void Image::reload() { load(); }

void Image::load() {
  next_frame_.cancel();
  frames_.clear();
  decoded_.clear();
  frame_index_ = 0;
  if (source_.isEmpty()) {
    set_texture(QImage());
  } else if (is_frame_archive(source_)) {
    load_frames(source_);
  } else {
    set_texture(load_image(source_));
  }
}

void Image::load_frames(const QString& source) {
  const QString file = resource_paths::resolve_resource(source);
  FrameArchive archive =
      file.isEmpty() ? FrameArchive{{}, QStringLiteral("no such file")} : read_frame_archive(file);
  if (archive.frames.empty()) {
    TARN_LOG_WARN(
        "Animation {} has no frames: {}", source.toStdString(),
        archive.error.isEmpty() ? std::string("no pictures in it") : archive.error.toStdString());
    set_texture(QImage());
    return;
  }
  frames_ = std::move(archive.frames);
  decoded_.assign(frames_.size(), QImage());
  set_texture(frame(0));
  if (isVisible()) restart_animation();
}

const QImage& Image::frame(int index) {
  QImage& slot = decoded_[static_cast<std::size_t>(index)];
  if (!slot.isNull()) return slot;
  // Until it is sized the drawn size is not known (a new widget's default size is no box of
  // the layout's), and an image laid out later, one parked until it is lent out, would hold a
  // frame at its stored size until then: its first resize or show decodes it.
  const QRectF b(box());
  if (b.isEmpty() || !testAttribute(Qt::WA_Resized)) return slot;
  QBuffer bytes(&frames_[static_cast<std::size_t>(index)]);
  QImageReader reader(&bytes);
  // A frame drawn smaller than it is stored is decoded at the drawn size: a splash logo of 512
  // pixels shown at 200 holds a sixth of the memory.
  const QSize stored = reader.size();
  if (stored.isValid()) {
    const QSizeF drawn = fit_rect(QSizeF(stored), b, fit_mode_).size() * devicePixelRatioF();
    if (drawn.width() < stored.width() && drawn.height() < stored.height())
      reader.setScaledSize(drawn.toSize().expandedTo(QSize(1, 1)));
  }
  slot = reader.read();
  decoded_box_ = box().size();
  return slot;
}

void Image::resizeEvent(QResizeEvent* e) {
  Widget::resizeEvent(e);
  // Frames decoded for another box are decoded again, at the new size, when next shown.
  if (frames_.empty() || box().size() == decoded_box_) return;
  decoded_.assign(frames_.size(), QImage());
  if (const QImage& image = frame(frame_index_); !image.isNull()) set_texture(image);
}

void Image::set_anim_delay(double seconds) {
  anim_delay_ = seconds;
  if (anim_delay_ < 0) {
    next_frame_.cancel();
  } else if (isVisible() && !next_frame_.pending() && frames_.size() > 1) {
    schedule_next_frame();
  }
}

void Image::set_anim_loop(int loops) { anim_loop_ = std::max(0, loops); }

void Image::restart_animation() {
  next_frame_.cancel();
  loops_played_ = 0;
  if (frames_.empty()) return;
  frame_index_ = 0;
  set_texture(frame(0));
  schedule_next_frame();
}

void Image::schedule_next_frame() {
  if (frames_.size() < 2 || anim_delay_ < 0) return;
  next_frame_ = uiclock::schedule_once_for(
      this, [this] { show_next_frame(); }, anim_delay_);
}

void Image::show_next_frame() {
  int next = frame_index_ + 1;
  if (next >= frame_count()) {
    ++loops_played_;
    if (anim_loop_ > 0 && loops_played_ >= anim_loop_) return;  // the last frame stays
    next = 0;
  }
  frame_index_ = next;
  // A frame that does not decode leaves the one before it on show.
  if (const QImage& image = frame(next); !image.isNull()) set_texture(image);
  schedule_next_frame();
}

void Image::showEvent(QShowEvent* e) {
  Widget::showEvent(e);
  if (!e->spontaneous()) restart_animation();
}

void Image::hideEvent(QHideEvent* e) {
  Widget::hideEvent(e);
  if (e->spontaneous()) return;
  next_frame_.cancel();
  // Hidden images keep only the encoded frames and the picture on show.
  for (std::size_t i = 0; i < decoded_.size(); ++i) {
    if (static_cast<int>(i) != frame_index_) decoded_[i] = QImage();
  }
}

void Image::set_texture(const QImage& image) {
  texture_ = image;
  update();
}

void Image::set_fit_mode(FitMode mode) {
  fit_mode_ = mode;
  if (!frames_.empty()) {
    decoded_.assign(frames_.size(), QImage());
    if (const QImage& image = frame(frame_index_); !image.isNull()) set_texture(image);
  }
  update();
}

void Image::set_opacity(double opacity) {
  opacity_ = opacity;
  update();
}

void Image::paintEvent(QPaintEvent*) {
  if (texture_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setOpacity(opacity_);
  const QRectF b(box());
  p.setClipRect(b);
  p.drawImage(fit_rect(texture_.size(), b, fit_mode_), texture_);
}

}  // namespace widgetry

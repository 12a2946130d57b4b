// A picture in a box: loaded from `source` (a file, relative paths through the resource
// folders), drawn by its fit mode at its opacity. Its texture is the decoded picture; a null
// image when there is none.
//
// A source ending in ".zip" is a frame animation: the archive's pictures in name order, one
// every anim_delay seconds (0.25 unless set; negative: the first frame stands still), repeated
// anim_loop times, then the last frame stays (0, the default: repeated forever). It plays while
// the image is shown, from the first frame each time it is shown, on the GUI clock. Frames
// drawn smaller than they are stored are decoded at the drawn size, and none is decoded before
// the image has a box to draw it in.
#pragma once

#include <uiclock/schedule_once.h>
#include <widgetry/fit_mode.h>
#include <widgetry/widget.h>

#include <QByteArray>
#include <QImage>

#include <vector>

namespace widgetry {

class Image : public Widget {
  Q_OBJECT

 public:
  static constexpr double DEFAULT_ANIM_DELAY = 0.25;

  explicit Image(QWidget* parent = nullptr);

  const QString& source() const { return source_; }
  void set_source(const QString& source);
  // Loads the current source again.
  void reload();
  const QImage& texture() const { return texture_; }
  void set_texture(const QImage& image);
  FitMode fit_mode() const { return fit_mode_; }
  void set_fit_mode(FitMode mode);
  double opacity() const { return opacity_; }
  void set_opacity(double opacity);

  double anim_delay() const { return anim_delay_; }
  // Takes effect from the next frame.
  void set_anim_delay(double seconds);
  int anim_loop() const { return anim_loop_; }
  // Counts from the start of the current playing; a negative count is taken as 0.
  void set_anim_loop(int loops);
  // The frames of an animated source (0 for a still picture or none), and the one shown.
  int frame_count() const { return static_cast<int>(frames_.size()); }
  int frame_index() const { return frame_index_; }
  // True while a next frame is due.
  bool animating() const { return next_frame_.pending(); }

 protected:
  // Loads source(); the default decodes the file at once (an animation: its first frame).
  virtual void load();
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void load_frames(const QString& file);
  void restart_animation();
  void schedule_next_frame();
  void show_next_frame();
  // The decoded frame, kept while the image is shown.
  const QImage& frame(int index);

  QString source_;
  QImage texture_;
  FitMode fit_mode_ = FitMode::contain;
  double opacity_ = 1.0;
  double anim_delay_ = DEFAULT_ANIM_DELAY;
  int anim_loop_ = 0;
  std::vector<QByteArray> frames_;
  std::vector<QImage> decoded_;
  QSize decoded_box_;  // the box the decoded frames were made for
  int frame_index_ = 0;
  int loops_played_ = 0;
  uiclock::ScheduledCall next_frame_;
};

}  // namespace widgetry

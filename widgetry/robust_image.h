// An image that loads its picture in the background, from a file or an http(s) address, and
// keeps working when it cannot: one turn of the event loop after a failure it switches to its
// fallback picture once, or, without one, shows nothing. A failing fallback is not retried. Web
// pictures come through the loader the application installed (web_image_loader.h); fetching and
// decoding both run off the GUI thread.
//
// Pictures come from peers and servers, so each costs what it is shown at: it is decoded at most
// at the image's size (its header read first, and one that would take more than
// MAX_DECODED_PIXELS to decode refused), one load at a time is in flight per image, a newer source
// makes an older load drop its work, and a web address already shown is not fetched again.
#pragma once

#include <widgetry/image.h>

#include <atomic>
#include <memory>

namespace widgetry {

class RobustImage : public Image {
  Q_OBJECT

 public:
  static constexpr qint64 MAX_DECODED_PIXELS = 4'000'000;
  // The box a picture is decoded for while the image has no size yet.
  static constexpr int UNSIZED_DECODE_BOX = 512;

  explicit RobustImage(QWidget* parent = nullptr);
  ~RobustImage() override;

  const QString& fallback_source() const { return fallback_source_; }
  void set_fallback_source(const QString& path) { fallback_source_ = path; }
  // There is no image cache to bypass; kept so callers can state it.
  void set_nocache(bool on) { nocache_ = on; }
  bool in_fallback() const { return in_fallback_; }

 signals:
  // The "on_error" event: the source could not be loaded.
  void error(const QString& source);
  void loaded();

 protected:
  void load() override;

 private:
  void start_job_if_needed();
  void start_job();
  void finish(quint64 generation, const QImage& image);
  void on_error();
  void apply_fallback();

  QString fallback_source_;
  bool nocache_ = false;
  bool in_fallback_ = false;
  quint64 generation_ = 0;
  // The newest generation, for the worker of an older one to see it is no longer wanted.
  std::shared_ptr<std::atomic<quint64>> wanted_;
  bool in_flight_ = false;
  QString shown_web_source_;  // the web address whose picture is the texture
  // Workers hold it weakly: a result for a destroyed image is dropped.
  std::shared_ptr<RobustImage*> self_;
};

}  // namespace widgetry

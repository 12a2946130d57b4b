// An image that loads its picture in the background, from a file or an http(s) address, and
// keeps working when it cannot: one turn of the event loop after a failure it switches to its
// fallback picture once, or, without one, shows nothing. A failing fallback is not retried. Web
// pictures come through the loader the application installed (web_image_loader.h); fetching and
// decoding both run off the GUI thread.
#pragma once

#include <widgetry/image.h>

#include <memory>

namespace widgetry {

class RobustImage : public Image {
  Q_OBJECT

 public:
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
  void finish(quint64 generation, const QImage& image);
  void on_error();
  void apply_fallback();

  QString fallback_source_;
  bool nocache_ = false;
  bool in_fallback_ = false;
  quint64 generation_ = 0;
  // Workers hold it weakly: a result for a destroyed image is dropped.
  std::shared_ptr<RobustImage*> self_;
};

}  // namespace widgetry

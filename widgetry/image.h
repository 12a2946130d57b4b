// A picture in a box: loaded from `source` (a file, relative paths through the resource
// folders), drawn by its fit mode at its opacity. Its texture is the decoded picture; a null
// image when there is none.
#pragma once

#include <widgetry/fit_mode.h>
#include <widgetry/widget.h>

#include <QImage>

namespace widgetry {

class Image : public Widget {
  Q_OBJECT

 public:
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

 protected:
  // Loads source(); the default decodes the file at once.
  virtual void load();
  void paintEvent(QPaintEvent* e) override;

 private:
  QString source_;
  QImage texture_;
  FitMode fit_mode_ = FitMode::contain;
  double opacity_ = 1.0;
};

}  // namespace widgetry

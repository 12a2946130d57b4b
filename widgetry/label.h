// The text label the buttons and labels build on: plain text or the screens' markup, drawn in
// the box with the screens' alignment, padding, font size in pixels and RGBA colours.
#pragma once

#include <widgetry/rgba.h>
#include <widgetry/widget.h>

#include <QString>

#include <memory>

class QPainter;
class QTextDocument;

namespace widgetry {

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

// The family every widget uses unless told otherwise (Chinese and English glyphs).
inline constexpr const char* DEFAULT_FONT_FAMILY = "Noto Sans CJK SC";

class Label : public Widget {
  Q_OBJECT

 public:
  explicit Label(QWidget* parent = nullptr);
  ~Label() override;

  const QString& text() const { return text_; }
  void set_text(const QString& text);
  double font_size() const { return font_size_; }
  void set_font_size(double pixels);
  bool bold() const { return bold_; }
  virtual void set_bold(bool bold);
  // A font family name (default_font_family() unless set).
  const QString& font_name() const { return font_name_; }
  void set_font_name(const QString& family);
  const Rgba& color() const { return color_; }
  void set_color(const Rgba& c);
  const Rgba& disabled_color() const { return disabled_color_; }
  void set_disabled_color(const Rgba& c);
  HAlign halign() const { return halign_; }
  void set_halign(HAlign a);
  VAlign valign() const { return valign_; }
  void set_valign(VAlign a);
  double padding_x() const { return padding_x_; }
  double padding_y() const { return padding_y_; }
  void set_padding(double x, double y);
  bool markup() const { return markup_; }
  virtual void set_markup(bool on);
  // Plain text too wide for the box ends in "…".
  bool shorten() const { return shorten_; }
  void set_shorten(bool on);
  // Wraps at the box's width instead of running on in one line.
  bool wrap() const { return wrap_; }
  void set_wrap(bool on);
  // One-line text too wide for the box (its padding included) is drawn just small enough to
  // fit.
  bool fit_width() const { return fit_width_; }
  void set_fit_width(bool on);

  QFont font_for_text() const;
  // Keeps a shrink-to-fit text at the pixel size it was last drawn at until its font, text or
  // style is next set: a box resized just before its new font is set draws the text in a font
  // already loaded rather than loading one for those few frames.
  void hold_fitted_size();
  // The pixel size the text is drawn at now (below font_size while fit_width shrinks it).
  int drawn_pixel_size() const;
  // Loads the font the plain text would be drawn in at font size `pixels` and draws the text
  // once off screen: a first frame at a new size then finds the font and its glyphs ready.
  void preload_font_size(double pixels) const;
  // The reference of the markup span under `local`, or an empty text.
  QString ref_at(const QPointF& local) const;
  // The colour the text is drawn in now (disabled_color while disabled).
  Rgba current_text_color() const;

 signals:
  // The "text" event: the text changed.
  void text_changed(const QString& text);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  virtual void paint_background(QPainter& p);
  void paint_text(QPainter& p);
  QRectF text_area() const;
  // The pixel size the text is drawn at in font `f` (below its size while fit_width shrinks it).
  int fitted_pixel_size(const QFont& f) const;

 private:
  QTextDocument& document() const;
  // A change of font, text or style: the text is laid out afresh and fits its box again.
  void restyle();
  QPointF document_origin(const QTextDocument& doc) const;

  QString text_;
  double font_size_;
  bool bold_ = false;
  // The default family when the label is built.
  QString font_name_;
  Rgba color_{1, 1, 1, 1};
  Rgba disabled_color_{1, 1, 1, 0.3};
  HAlign halign_ = HAlign::left;
  VAlign valign_ = VAlign::bottom;
  double padding_x_ = 0;
  double padding_y_ = 0;
  bool markup_ = false;
  bool shorten_ = false;
  bool wrap_ = false;
  bool fit_width_ = false;
  // The fitted size the text keeps (0 none) and the one it was last drawn at (0 not yet drawn).
  int held_pixel_size_ = 0;
  mutable int last_drawn_pixel_size_ = 0;
  mutable std::unique_ptr<QTextDocument> doc_;
  mutable bool doc_dirty_ = true;
};

}  // namespace widgetry

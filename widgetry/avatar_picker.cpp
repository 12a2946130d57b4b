#include <widgetry/avatar_files.h>
#include <widgetry/avatar_picker.h>
#include <widgetry/box_layout.h>
#include <widgetry/clock/schedule_once.h>
#include <widgetry/grid_layout.h>
#include <widgetry/markup.h>
#include <widgetry/metrics.h>
#include <widgetry/paint_shapes.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace widgetry {

namespace {

// The preview's box, with its rounded dark background.
class PreviewContainer : public BoxLayout {
 public:
  PreviewContainer() : BoxLayout(Orientation::horizontal) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(rounded_rect_path(QRectF(box()), {12}), to_qcolor({0.2, 0.2, 0.2, 1}));
  }
};

QStringList filters() {
  QStringList out;
  for (const QString& ext : image_exts()) out << QLatin1Char('*') + ext;
  return out;
}

}  // namespace

AvatarPicker::AvatarPicker(const AvatarPickerOptions& options, QWidget* parent)
    : Popup(parent),
      language_(options.language.isEmpty() ? QStringLiteral("ENG") : options.language),
      fc_(new FileChooserList(filters())),
      preview_img_(new Image),
      info_label_(new Label),
      btn_cancel_(new RoundedButton(language_ == u"CHN" ? QStringLiteral("取消")
                                                        : QStringLiteral("Cancel"))),
      btn_use_(new RoundedButton(language_ == u"CHN" ? QStringLiteral("选用")
                                                     : QStringLiteral("Select"))) {
  set_title(options.title.isEmpty() ? QStringLiteral("Choose an avatar image") : options.title);
  set_auto_dismiss(false);
  const double font_size = options.font_size < 0 ? sp(16) : options.font_size;

  auto* root = new GridLayout(2);
  root->set_spacing(dp(12));
  root->set_padding(Padding::all(dp(12)));

  auto* left_box = new BoxLayout(Orientation::vertical);
  widgetry::set_size_hint(left_box, 0.5, 1.0);
  if (!options.start_path.isEmpty() && QFileInfo(options.start_path).isDir()) {
    fc_->set_path(options.start_path);
  }
  connect(fc_, &FileChooserList::selection_changed, this,
          [this](const QStringList& s) { on_selection_change(s); });
  connect(fc_, &FileChooserList::submitted, this,
          [this](const QStringList& s) { on_submit_double_click(s); });
  left_box->add_widget(fc_);

  auto* right_box = new BoxLayout(Orientation::vertical);
  right_box->set_spacing(dp(8));
  widgetry::set_size_hint(right_box, 0.5, 1.0);
  auto* preview_container = new PreviewContainer;
  widgetry::set_size_hint(preview_container, 1.0, 0.6);
  preview_img_->set_fit_mode(FitMode::contain);
  preview_img_->set_opacity(0.25);
  preview_container->add_widget(preview_img_);

  info_text_default_ = language_ == u"CHN" ? QStringLiteral("请选择一个图片文件以预览。")
                                           : QStringLiteral("Select an image file to preview.");
  info_text_ = info_text_default_;
  info_label_->set_markup(true);
  info_label_->set_wrap(true);
  info_label_->set_font_size(font_size);
  info_label_->set_halign(HAlign::center);
  info_label_->set_valign(VAlign::middle);
  widgetry::set_size_hint(info_label_, 1.0, 0.2);

  auto* button_row = new BoxLayout(Orientation::horizontal);
  button_row->set_spacing(dp(10));
  widgetry::set_size_hint(button_row, 0.6, 0.1);
  widgetry::set_pos_hint(button_row, PosHint().with_center_x(0.5));
  for (RoundedButton* b : {btn_cancel_, btn_use_}) {
    widgetry::set_size_hint(b, 0.5, 1.0);
    b->set_font_size(font_size);
  }
  btn_use_->setEnabled(false);
  connect(btn_cancel_, &ButtonBase::released, this, [this] { dismiss(); });
  connect(btn_use_, &ButtonBase::released, this, [this] { on_use_this_image(); });
  button_row->add_widget(btn_cancel_);
  button_row->add_widget(btn_use_);

  right_box->add_widget(preview_container);
  right_box->add_widget(info_label_);
  right_box->add_widget(button_row);
  root->add_widget(left_box);
  root->add_widget(right_box);
  set_content(root);
  info_label_->set_text(info_text_);
}

void AvatarPicker::set_info_text(const QString& text) {
  info_text_ = text;
  info_label_->set_text(text);
}

void AvatarPicker::set_preview(bool visible, const QString& source) {
  if (visible != preview_visible_) {
    preview_visible_ = visible;
    preview_img_->set_opacity(visible ? 1.0 : 0.25);
    btn_use_->setEnabled(visible);
  }
  if (source != preview_source_) {
    preview_source_ = source;
    preview_img_->set_source(source);
  }
  preview_img_->reload();
}

void AvatarPicker::on_selection_change(const QStringList& selection) {
  selected_path_ = selection.isEmpty() ? QString() : selection.first();
  if (!is_image(selected_path_)) {
    set_preview(false, QString());
    set_info_text(info_text_default_);
    return;
  }
  set_preview(true, selected_path_);
  const QFileInfo info(selected_path_);
  const QString size = info.exists() ? size_text(info.size()) : QString();
  // The file name is the user's text: it must not act as markup.
  set_info_text(QStringLiteral("[b]") + escape_markup(info.fileName()) + QStringLiteral("[/b]\n") +
                size);
  clock::schedule_once_for(
      this, [this] { update_dimensions_later(); }, 0.1);
}

void AvatarPicker::update_dimensions_later() {
  const QImage& texture = preview_img_->texture();
  if (texture.isNull() || texture.width() == 0 || texture.height() == 0) return;
  set_info_text(info_text_ +
                QStringLiteral("\n%1x%2 px").arg(texture.width()).arg(texture.height()));
}

void AvatarPicker::on_submit_double_click(const QStringList& selection) {
  const QString path = selection.isEmpty() ? QString() : selection.first();
  if (is_image(path)) emit chosen(path);
}

void AvatarPicker::on_use_this_image() {
  if (is_image(selected_path_)) emit chosen(selected_path_);
}

void AvatarPicker::on_open() {
  clock::schedule_once_for(this, [this] { fc_->setFocus(); });
}

}  // namespace widgetry

/*
 * Builds a popup with a file list on one side and a preview, a text and two buttons on the other.
 * Selecting a picture shows its name and size, starts a decode on the global thread pool and
 * schedules the pixel line for a little later. Decode and timer both report back on the GUI thread
 * with the generation number they were started under, and a number that is no longer current makes
 * them do nothing. Double click and the Select button end in the same signal, each after checking
 * the file again.
 */
#include <uiclock/schedule_once.h>
#include <widgetry/avatar_files.h>
#include <widgetry/avatar_picker.h>
#include <widgetry/box_layout.h>
#include <widgetry/grid_layout.h>
#include <widgetry/markup.h>
#include <widgetry/metrics.h>
#include <widgetry/paint_shapes.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QThreadPool>

#include <cmath>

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
  // Turns ".png" into the name pattern "*.png", so the list and is_image work from the same
  // extensions.
  for (const QString& ext : image_exts()) out << QLatin1Char('*') + ext;
  return out;
}

}  // namespace

AvatarPicker::AvatarPicker(const AvatarPickerOptions& options, QWidget* parent)
    : Popup(parent),
      language_(options.language.isEmpty() ? QStringLiteral("ENG") : options.language),
      fc_(new FileChooserList(filters())),
      path_label_(new Label),
      preview_img_(new Image),
      info_label_(new Label),
      btn_cancel_(new RoundedButton(language_ == u"CHN" ? QStringLiteral("取消")
                                                        : QStringLiteral("Cancel"))),
      btn_use_(new RoundedButton(language_ == u"CHN" ? QStringLiteral("选用")
                                                     : QStringLiteral("Select"))),
      self_(std::make_shared<AvatarPicker*>(this)) {
  set_title(options.title.isEmpty() ? QStringLiteral("Choose an avatar image") : options.title);
  set_auto_dismiss(false);
  const double font_size = options.font_size < 0 ? sp(16) : options.font_size;

  auto* root = new GridLayout(2);
  root->set_spacing(dp(12));
  root->set_padding(Padding::all(dp(12)));

  auto* left_box = new BoxLayout(Orientation::vertical);
  widgetry::set_size_hint(left_box, 0.5, 1.0);
  // A start path that is empty or not a folder is ignored, and the list keeps the folder it chose
  // itself.
  if (!options.start_path.isEmpty() && QFileInfo(options.start_path).isDir()) {
    fc_->set_path(options.start_path);
  }
  // Where the list is: a folder's name is plain text, never markup.
  path_label_->setObjectName(QStringLiteral("path_label"));
  path_label_->set_font_size(font_size * 0.8);
  path_label_->set_halign(HAlign::left);
  path_label_->set_fit_width(true);
  // The start folder was set before path_changed is connected, so the label has to fetch the first
  // path itself.
  path_label_->set_text(QDir::toNativeSeparators(fc_->path()));
  widgetry::set_size_hint(path_label_, 1.0, 0.08);
  connect(fc_, &FileChooserList::path_changed, this, [this](const QString& folder) {
    path_label_->set_text(QDir::toNativeSeparators(folder));
  });
  left_box->add_widget(path_label_);
  fc_->set_look({.font_size = font_size,
                 .row_padding = dp(4),
                 .background = {0.12, 0.12, 0.13, 1},
                 .text = {0.92, 0.92, 0.92, 1},
                 .selected = DEFAULT_SEPARATOR,
                 .hover = {0.22, 0.22, 0.24, 1},
                 .scroll_bar_width = dp(10)});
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
  // The dimmed picture and the disabled Select button below must match the initial false of
  // `preview_visible_`, because set_preview touches them only when the visibility changes.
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
  if (options.least_button_height > 0) {
    widgetry::set_size_hint(button_row, 0.6, std::nullopt);
    // Rounded up so that the row is never lower than asked: 47.5 becomes 48. The height share is
    // removed above so that this pixel height can take its place.
    button_row->set_box_size(QSize(0, static_cast<int>(std::ceil(options.least_button_height))));
  }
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

AvatarPicker::~AvatarPicker() = default;

void AvatarPicker::set_info_text(const QString& text) {
  info_text_ = text;
  info_label_->set_text(text);
}

// Starts a new generation for each call, even for the same file or for none, which makes results
// still on their way stale. The old picture is removed at once, so the preview stays empty until
// the new decode arrives.
void AvatarPicker::set_preview(bool visible, const QString& source) {
  if (visible != preview_visible_) {
    preview_visible_ = visible;
    preview_img_->set_opacity(visible ? 1.0 : 0.25);
    btn_use_->setEnabled(visible);
  }
  preview_source_ = source;
  // Must come before start_decode, which copies the number into the job; a job with the old number
  // would have its result dropped.
  ++generation_;
  decoded_ = false;
  dimensions_due_ = false;
  full_size_ = QSize();
  preview_img_->set_texture(QImage());
  if (!source.isEmpty()) start_decode(source);
}

void AvatarPicker::start_decode(const QString& file) {
  const qreal ratio = preview_img_->devicePixelRatioF();
  // The bound is in device pixels: a box of 300x180 at a ratio of 2 is decoded for 600x360. A box
  // under 8 pixels either way, as before a layout, is no useful measure and gives way to 512 dp.
  QSize bound = (QSizeF(preview_img_->box().size()) * ratio).toSize();
  if (bound.width() < 8 || bound.height() < 8) {
    bound = QSize(static_cast<int>(dp(512)), static_cast<int>(dp(512)));
  }
  std::weak_ptr<AvatarPicker*> weak = self_;
  const quint64 generation = generation_;
  // The job gets copies of the path, bound and generation and touches no member, since the picker
  // may be destroyed while it runs.
  QThreadPool::globalInstance()->start([weak, file, bound, generation] {
    const PreviewPicture picture = decode_preview(file, bound);
    uiclock::schedule_once([weak, generation, picture] {
      // The lock is taken on the GUI thread, not on the worker, so the picker is looked up in the
      // same thread that then uses it.
      if (auto self = weak.lock()) (*self)->preview_decoded(generation, picture);
    });
  });
}

void AvatarPicker::preview_decoded(quint64 generation, const PreviewPicture& picture) {
  // If file A is selected as generation 1 and file B as 2, a late picture of A arrives with 1 and
  // must not replace B's.
  if (generation != generation_) return;
  decoded_ = true;
  full_size_ = picture.full_size;
  preview_img_->set_texture(picture.image);
  // The timer found no picture yet and left the pixel line to this step. If the decode comes
  // first, the flag is still false and update_dimensions_later adds the line instead, so it is
  // added once either way.
  if (dimensions_due_) add_dimensions();
}

// Uses the first path of the selection. An empty selection, a folder or a file that is gone fails
// is_image and returns the popup to its default text with Select disabled.
void AvatarPicker::on_selection_change(const QStringList& selection) {
  selected_path_ = selection.isEmpty() ? QString() : selection.first();
  if (!is_image(selected_path_)) {
    set_preview(false, QString());
    set_info_text(info_text_default_);
    return;
  }
  set_preview(true, selected_path_);
  const QFileInfo info(selected_path_);
  // The file may have vanished since the check above; the size line is then left empty.
  const QString size = info.exists() ? size_text(info.size()) : QString();
  // The file name is the user's text: it must not act as markup.
  set_info_text(QStringLiteral("[b]") + escape_markup(info.fileName()) + QStringLiteral("[/b]\n") +
                size);
  // Read after set_preview, which has just raised it; an earlier copy would make the timer see
  // itself as stale.
  const quint64 generation = generation_;
  uiclock::schedule_once_for(
      this, [this, generation] { update_dimensions_later(generation); }, 0.1);
}

// The pixel line comes 0.1 s after the selection, or when the picture is decoded if that is later.
void AvatarPicker::update_dimensions_later(quint64 generation) {
  if (generation != generation_) return;
  if (decoded_) {
    add_dimensions();
  } else {
    dimensions_due_ = true;
  }
}

void AvatarPicker::add_dimensions() {
  dimensions_due_ = false;
  // Without a picture or a known full size there is nothing true to print, so the text keeps name
  // and size.
  if (preview_img_->texture().isNull() || full_size_.isEmpty()) return;
  // Appends to the text of the current selection, giving for example name, "120 KB" and "800x600
  // px" on three lines. The numbers are the reported full size, not that of the reduced preview
  // image.
  set_info_text(info_text_ +
                QStringLiteral("\n%1x%2 px").arg(full_size_.width()).arg(full_size_.height()));
}

void AvatarPicker::on_submit_double_click(const QStringList& selection) {
  const QString path = selection.isEmpty() ? QString() : selection.first();
  // Works from the submitted path and not from `selected_path_`, so it does not depend on the
  // selection signal having come first.
  if (is_image(path)) emit chosen(path);
}

void AvatarPicker::on_use_this_image() {
  // Checked again because the file can be deleted or replaced between selecting it and pressing
  // the button.
  if (is_image(selected_path_)) emit chosen(selected_path_);
}

void AvatarPicker::on_open() {
  // Puts the focus on the list at the next turn of the event loop, after the opening code has
  // returned; the call is dropped if the picker is destroyed before that.
  uiclock::schedule_once_for(this, [this] { fc_->setFocus(); });
}

}  // namespace widgetry

// A modal popup to browse the local files for a picture, preview it with its name, its size in
// KB and in pixels, and choose it. It only reports the choice (chosen, the "on_choose" event)
// and stays open; the listener closes it. Cancel closes it; a touch outside does not. The
// picture is decoded once per selection, on a worker, at the preview's size.
#pragma once

#include <widgetry/file_chooser_list.h>
#include <widgetry/image.h>
#include <widgetry/label.h>
#include <widgetry/popup.h>
#include <widgetry/preview_decode.h>
#include <widgetry/rounded_button.h>

#include <memory>

namespace widgetry {

struct AvatarPickerOptions {
  QString start_path;
  QString title;          // empty: "Choose an avatar image"
  QString language;       // "CHN" for the Chinese texts; empty: "ENG"
  double font_size = -1;  // < 0: 16 sp
  // The buttons' least height in pixels (a phone's tap); 0: their share of the popup alone.
  double least_button_height = 0;
};

class AvatarPicker : public Popup {
  Q_OBJECT

 public:
  explicit AvatarPicker(const AvatarPickerOptions& options = {}, QWidget* parent = nullptr);
  ~AvatarPicker() override;

  const QString& selected_path() const { return selected_path_; }
  const QString& preview_source() const { return preview_source_; }
  bool preview_visible() const { return preview_visible_; }
  const QString& info_text() const { return info_text_; }
  const QString& language() const { return language_; }
  const QString& info_text_default() const { return info_text_default_; }

  FileChooserList* fc() const { return fc_; }
  Image* preview_img() const { return preview_img_; }
  Label* info_label() const { return info_label_; }
  // The folder the list shows, above it.
  Label* path_label() const { return path_label_; }
  RoundedButton* btn_use() const { return btn_use_; }
  RoundedButton* btn_cancel() const { return btn_cancel_; }

  // The Select button's action.
  void on_use_this_image();

 signals:
  void chosen(const QString& path);

 protected:
  void on_open() override;

 private:
  void on_selection_change(const QStringList& selection);
  void on_submit_double_click(const QStringList& selection);
  void set_info_text(const QString& text);
  void set_preview(bool visible, const QString& source);
  void start_decode(const QString& file);
  void preview_decoded(quint64 generation, const PreviewPicture& picture);
  void update_dimensions_later(quint64 generation);
  void add_dimensions();

  QString language_;
  QString selected_path_;
  QString preview_source_;
  QString info_text_;
  QString info_text_default_;
  bool preview_visible_ = false;
  // Each selection's decode and pixel line; results of an earlier selection are dropped.
  quint64 generation_ = 0;
  bool decoded_ = false;
  bool dimensions_due_ = false;
  QSize full_size_;
  FileChooserList* fc_;
  Label* path_label_;
  Image* preview_img_;
  Label* info_label_;
  RoundedButton* btn_cancel_;
  RoundedButton* btn_use_;
  // Workers hold it weakly: a result for a closed picker is dropped.
  std::shared_ptr<AvatarPicker*> self_;
};

}  // namespace widgetry

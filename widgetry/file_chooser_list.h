// A list of one folder's entries for choosing a file: the parent folder (".."), the subfolders,
// then the files whose names match the filters. A click on a folder opens it (a double click opens
// that one folder, not a second one from the list shown after the first click); a click on a file
// selects it; a double click on a file submits it. With a root folder set, the list stays inside
// it: the root has no "..", and a path outside the root opens the root.
#pragma once

#include <widgetry/rgba.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace widgetry {

// True when `folder` is `root` or lies below it; both are clean absolute paths, and an empty root
// holds everything.
bool folder_within(const QString& folder, const QString& root);

class FileChooserList : public QListWidget {
  Q_OBJECT

 public:
  // How the list is drawn: pixel sizes (the caller's dp and sp) and colours.
  struct Look {
    double font_size = 16;
    double row_padding = 4;
    Rgba background{1, 1, 1, 1};
    Rgba text{0, 0, 0, 1};
    Rgba selected{0.2, 0.5, 0.9, 1};
    Rgba hover{0.9, 0.9, 0.9, 1};
    double scroll_bar_width = 10;
  };

  // Filters are shell patterns ("*.png"), matched without regard to case.
  explicit FileChooserList(const QStringList& filters, QWidget* parent = nullptr);

  void set_look(const Look& look);

  const QString& path() const { return path_; }
  void set_path(const QString& folder);
  // Empty: the whole file system. Setting it opens the root when the path is outside it.
  const QString& root_path() const { return root_; }
  void set_root_path(const QString& folder);
  // The selected file paths (at most one).
  QStringList selection() const;
  // Selects the entry of that file, as a click does.
  void select_path(const QString& file);

 signals:
  void selection_changed(const QStringList& selection);
  void submitted(const QStringList& selection);
  // The folder shown now, after every change of it.
  void path_changed(const QString& folder);

 protected:
  // The double click whose first click opened a folder ends here, its release too: its second
  // click would land on an entry of the folder just opened.
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void refresh();

  std::vector<QRegularExpression> filters_;
  QString path_;
  QString root_;
  // The last release opened a folder; a double click's release is being taken.
  bool in_release_ = false;
  bool opened_ = false;
  bool taking_ = false;
};

}  // namespace widgetry

// A list of one folder's entries for choosing a file: the parent folder (".."), the subfolders,
// then the files whose names match the filters. A click on a folder opens it; a click on a file
// selects it; a double click on a file submits it.
#pragma once

#include <QListWidget>
#include <QStringList>

namespace widgetry {

class FileChooserList : public QListWidget {
  Q_OBJECT

 public:
  // Filters are shell patterns ("*.png"), matched without regard to case.
  explicit FileChooserList(const QStringList& filters, QWidget* parent = nullptr);

  const QString& path() const { return path_; }
  void set_path(const QString& folder);
  // The selected file paths (at most one).
  QStringList selection() const;
  // Selects the entry of that file, as a click does.
  void select_path(const QString& file);

 signals:
  void selection_changed(const QStringList& selection);
  void submitted(const QStringList& selection);

 private:
  void refresh();

  QStringList filters_;
  QString path_;
};

}  // namespace widgetry

#include <widgetry/file_chooser_list.h>

#include <QDir>
#include <QFileInfo>

namespace widgetry {

namespace {
constexpr int PATH_ROLE = Qt::UserRole;
constexpr int IS_DIR_ROLE = Qt::UserRole + 1;
}  // namespace

FileChooserList::FileChooserList(const QStringList& filters, QWidget* parent)
    : QListWidget(parent), filters_(filters), path_(QDir::currentPath()) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (item->data(IS_DIR_ROLE).toBool()) set_path(item->data(PATH_ROLE).toString());
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!item->data(IS_DIR_ROLE).toBool()) emit submitted({item->data(PATH_ROLE).toString()});
  });
  connect(this, &QListWidget::itemSelectionChanged, this,
          [this] { emit selection_changed(selection()); });
  refresh();
}

void FileChooserList::set_path(const QString& folder) {
  path_ = QDir(folder).absolutePath();
  refresh();
}

QStringList FileChooserList::selection() const {
  QStringList out;
  for (QListWidgetItem* item : selectedItems()) {
    if (!item->data(IS_DIR_ROLE).toBool()) out << item->data(PATH_ROLE).toString();
  }
  return out;
}

void FileChooserList::select_path(const QString& file) {
  for (int i = 0; i < count(); ++i) {
    if (item(i)->data(PATH_ROLE).toString() == file) {
      setCurrentRow(i);
      return;
    }
  }
  clearSelection();
}

void FileChooserList::refresh() {
  clear();
  const QDir dir(path_);
  auto add = [this](const QString& label, const QString& target, bool is_dir) {
    auto* item = new QListWidgetItem(label, this);  // owned by the list
    item->setData(PATH_ROLE, target);
    item->setData(IS_DIR_ROLE, is_dir);
  };
  if (!dir.isRoot())
    add(QStringLiteral(".."), QFileInfo(dir.absolutePath()).dir().absolutePath(), true);
  for (const QFileInfo& d : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    add(d.fileName() + QLatin1Char('/'), d.absoluteFilePath(), true);
  }
  for (const QFileInfo& f :
       dir.entryInfoList(filters_, QDir::Files | QDir::CaseSensitive, QDir::Name)) {
    add(f.fileName(), f.absoluteFilePath(), false);
  }
  // Filters match without regard to case: add what the case-sensitive pass left out.
  QStringList lower;
  for (const QString& f : filters_) lower << f.toLower() << f.toUpper();
  for (const QFileInfo& f : dir.entryInfoList(lower, QDir::Files, QDir::Name)) {
    bool listed = false;
    for (int i = 0; i < count() && !listed; ++i) listed = item(i)->text() == f.fileName();
    if (!listed) add(f.fileName(), f.absoluteFilePath(), false);
  }
}

}  // namespace widgetry

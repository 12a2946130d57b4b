/*
 * Fills a list widget with one folder's entries and turns mouse clicks into folder changes,
 * selections and submissions. A folder change goes through set_path(), which keeps the path inside
 * the root, rebuilds the rows with refresh() and emits path_changed. Each row carries its absolute
 * path and a folder flag, which the handlers and selection() read instead of the label. Three
 * flags link the mouse events, so that a double click begun on a folder is dropped together with
 * its release.
 */
#include <widgetry/file_chooser_list.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace widgetry {

namespace {
constexpr int PATH_ROLE = Qt::UserRole;
constexpr int IS_DIR_ROLE = Qt::UserRole + 1;
}  // namespace

bool folder_within(const QString& folder, const QString& root) {
  // The added separator keeps siblings out: with the root "/a/b", "/a/b/c" passes but "/a/bc" does
  // not.
  if (root.isEmpty() || folder == root) return true;
  // The root may be "/", which ends with the separator already.
  return folder.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

FileChooserList::FileChooserList(const QStringList& filters, QWidget* parent)
    : QListWidget(parent), path_(QDir::currentPath()) {
  for (const QString& f : filters) {
    filters_.emplace_back(QRegularExpression::wildcardToRegularExpression(f),
                          QRegularExpression::CaseInsensitiveOption);
  }
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!item->data(IS_DIR_ROLE).toBool()) return;
    // True only when the click arrives from within mouseReleaseEvent(), which lets a following
    // double click be recognised as its second half.
    opened_ = in_release_;
    // toString() yields a string of its own, which matters because set_path() rebuilds the list
    // and deletes this item.
    set_path(item->data(PATH_ROLE).toString());
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!item->data(IS_DIR_ROLE).toBool()) emit submitted({item->data(PATH_ROLE).toString()});
  });
  connect(this, &QListWidget::itemSelectionChanged, this,
          [this] { emit selection_changed(selection()); });
  refresh();
}

void FileChooserList::set_path(const QString& folder) {
  const QString wanted = QDir::cleanPath(QDir(folder).absolutePath());
  path_ = folder_within(wanted, root_) ? wanted : root_;
  refresh();
  emit path_changed(path_);
}

void FileChooserList::mouseDoubleClickEvent(QMouseEvent* e) {
  if (opened_) {
    opened_ = false;
    taking_ = true;
    e->accept();
    return;
  }
  QListWidget::mouseDoubleClickEvent(e);
}

void FileChooserList::mouseReleaseEvent(QMouseEvent* e) {
  if (taking_) {
    taking_ = false;
    e->accept();
    return;
  }
  // An ordinary release forgets an earlier folder click first; the base class then emits
  // itemClicked, whose handler may set the flag again.
  opened_ = false;
  in_release_ = true;
  QListWidget::mouseReleaseEvent(e);
  in_release_ = false;
}

void FileChooserList::set_root_path(const QString& folder) {
  // QDir takes an empty path as the working directory, so an empty root is kept empty instead of
  // being resolved.
  root_ = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
  set_path(path_);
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

void FileChooserList::set_look(const Look& look) {
  const auto css = [](const Rgba& c) { return to_qcolor(c).name(QColor::HexArgb); };
  QFont f = font();
  // Rounds to the nearest pixel and keeps at least 1, as Qt does not accept a pixel size of 0.
  f.setPixelSize(std::max(1, static_cast<int>(look.font_size + 0.5)));
  setFont(f);
  // Each arg() call fills the lowest-numbered markers left, so the calls must stay in marker
  // order: %1 and %2, %3, %4 and %5, %6, %7.
  setStyleSheet(QStringLiteral("QListWidget { background: %1; color: %2; border: none; "
                               "outline: none; }"
                               "QListWidget::item { padding: %3px; }"
                               "QListWidget::item:hover { background: %4; }"
                               "QListWidget::item:selected { background: %5; color: %2; }"
                               "QScrollBar:vertical { background: %1; width: %6px; }"
                               "QScrollBar::handle:vertical { background: %4; "
                               "min-height: %6px; border-radius: %7px; }"
                               "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
                    .arg(css(look.background), css(look.text))
                    .arg(static_cast<int>(look.row_padding + 0.5))
                    .arg(css(look.hover), css(look.selected))
                    .arg(static_cast<int>(look.scroll_bar_width + 0.5))
                    .arg(static_cast<int>(look.scroll_bar_width / 2)));
}

void FileChooserList::refresh() {
  setUpdatesEnabled(false);
  clear();
  const QDir dir(path_);
  auto add = [this](const QString& label, const QString& target, bool is_dir) {
    auto* item = new QListWidgetItem(label, this);  // owned by the list
    item->setData(PATH_ROLE, target);
    item->setData(IS_DIR_ROLE, is_dir);
  };
  // Both paths are clean, so a plain comparison finds the root. For "/a/b" the target is "/a".
  if (!dir.isRoot() && path_ != root_)
    add(QStringLiteral(".."), QFileInfo(dir.absolutePath()).dir().absolutePath(), true);
  for (const QFileInfo& d : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    add(d.fileName() + QLatin1Char('/'), d.absoluteFilePath(), true);
  }
  // One pass over the files: each name is matched once against the filters.
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::Name)) {
    const QString name = f.fileName();
    // A name that matches several filters is added once; with no filters no file is listed.
    for (const QRegularExpression& filter : filters_) {
      if (filter.match(name).hasMatch()) {
        add(name, f.absoluteFilePath(), false);
        break;
      }
    }
  }
  setUpdatesEnabled(true);
}

}  // namespace widgetry

/*
 * Registers the font files with Qt and keeps the family name found in each. The names live in one
 * static record that the font getters read later. Until load_fonts has filled it they are empty,
 * and make_font takes the default font.
 */
#include <assets/generator/fonts.h>

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

#include <stdexcept>

namespace assetgen {
namespace {

struct Families {
  QString sans_regular;
  QString sans_bold;
  QString serif_bold;
};

Families& families() {
  static Families loaded;
  return loaded;
}

// The collections hold one face per CJK region; the simplified Chinese one is preferred.
QString load_family(const QDir& dir, const char* file) {
  const QString path = dir.filePath(QString::fromLatin1(file));
  const int id = QFontDatabase::addApplicationFont(path);
  if (id < 0) throw std::runtime_error("cannot load font " + path.toStdString());
  const QStringList names = QFontDatabase::applicationFontFamilies(id);
  for (const QString& name : names) {
    if (name.endsWith(QLatin1String(" SC"))) return name;
  }
  if (names.isEmpty()) throw std::runtime_error("no font family in " + path.toStdString());
  return names.front();
}

QFont make_font(const QString& family, bool bold) {
  QFont font = family.isEmpty() ? QFont() : QFont(family);
  font.setBold(bold);
  font.setPixelSize(100);
  font.setHintingPreference(QFont::PreferNoHinting);
  // Without merging, Qt does not borrow glyphs the face lacks from other fonts.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

}  // namespace

void load_fonts(const QString& dir) {
  const QDir folder(dir);
  // The record is replaced only after all three loads succeed, so a throw leaves the earlier names
  // in place.
  families() = {load_family(folder, NOTO_SANS_REGULAR), load_family(folder, NOTO_SANS_BOLD),
                load_family(folder, NOTO_SERIF_BOLD)};
}

QFont sans_font(bool bold) {
  return make_font(bold ? families().sans_bold : families().sans_regular, bold);
}

QFont serif_font() { return make_font(families().serif_bold, true); }

}  // namespace assetgen

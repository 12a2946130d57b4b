// What every screenshot tool starts with and ends in: the offscreen application object with its
// arguments checked and the output folder made, the interface font from the built assets, a
// window standing in for the table, and the PNG written and named on standard output.
#pragma once

#include <QApplication>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>

namespace testsupport::shots {

// The table's green, behind popups drawn without a table.
inline const QColor TABLE_GREEN{0x1c, 0x4a, 0x2c};

class OffscreenTool {
 public:
  // Renders offscreen whatever QT_QPA_PLATFORM says.
  OffscreenTool(int& argc, char** argv);

  // The arguments after the program's name when there are `min_args` to `max_args` of them and
  // the first (the output folder) could be made; otherwise the usage line on standard error.
  std::optional<QStringList> arguments(int min_args, int max_args, const char* usage) const;
  // The asset base (TARNWICK_ASSET_DIR, else beside the program; `base` when given) as the
  // widgets' resource folder, and its interface font as theirs. A missing font is reported.
  void use_assets(const QString& base = {}) const;
  // For the tools whose one argument is OUT_DIR: it, made, with the default assets in use.
  std::optional<std::string> out_dir_with_assets() const;

 private:
  QApplication app_;
};

// A shown window of that size and colour, in place of the table screen.
class StandInWindow : public QWidget {
 public:
  StandInWindow(int width, int height, const QColor& colour = TABLE_GREEN);
};

// Turns the event loop `turns` times.
void process_events(int turns = 10);

// Writes what `widget` shows to `file` and prints its name; false (and says why) when it cannot.
bool save_png(QWidget& widget, const QString& file);

}  // namespace testsupport::shots

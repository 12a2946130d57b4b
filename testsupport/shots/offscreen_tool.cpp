/*
 * Gives a screenshot tool its setup and its output steps. Constructing OffscreenTool picks the
 * platform and creates the QApplication, which has to exist before any widget does. After that
 * arguments() checks the command line and use_assets() installs the fonts. save_png() grabs the
 * widget as it stands, so pending events that affect its look need process_events() first.
 */
#include <packages/asset_path/asset_path.h>
#include <testsupport/shots/offscreen_tool.h>
#include <widgetry/font_family.h>

#include <QDir>
#include <QPalette>

#include <cstdio>
#include <exception>

namespace testsupport::shots {

namespace {

// Called in the initialiser of app_, since QApplication reads the variable while it is
// constructed. The reference is passed on because Qt keeps using argc afterwards.
int& offscreen(int& argc) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return argc;
}

}  // namespace

OffscreenTool::OffscreenTool(int& argc, char** argv) : app_(offscreen(argc), argv) {}

std::optional<QStringList> OffscreenTool::arguments(int min_args, int max_args,
                                                    const char* usage) const {
  QStringList args = QCoreApplication::arguments();
  const QString program = args.isEmpty() ? QString() : args.takeFirst();
  // min_args must be at least 1, because args[0] is read once the counts pass. The folder is made
  // last, so a wrong count creates nothing.
  if (args.size() < min_args || args.size() > max_args || !QDir().mkpath(args[0])) {
    std::fprintf(stderr, "usage: %s %s\n", program.toLocal8Bit().constData(), usage);
    return std::nullopt;
  }
  return args;
}

void OffscreenTool::use_assets(const QString& base) const {
  if (!base.isEmpty()) asset_path::set_base(base.toStdString());
  // A failure is printed and the tool goes on; if a font lookup throws, install_default_font is
  // not reached.
  try {
    asset_path::init_resources();
    widgetry::install_default_font(
        {QString::fromStdString(asset_path::must_find("fonts/NotoSansSC-Regular.ttf")),
         QString::fromStdString(asset_path::must_find("fonts/NotoSansSC-Bold.ttf"))});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toLocal8Bit().constData(),
                 e.what());
  }
}

std::optional<std::string> OffscreenTool::out_dir_with_assets() const {
  const auto args = arguments(1, 1, "OUT_DIR");
  if (!args) return std::nullopt;
  use_assets();
  return args->front().toStdString();
}

StandInWindow::StandInWindow(int width, int height, const QColor& colour) {
  resize(width, height);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
  show();
}

void process_events(int turns) {
  for (int i = 0; i < turns; ++i) QApplication::processEvents();
}

bool save_png(QWidget& widget, const QString& file) {
  if (!widget.grab().save(file, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
    return false;
  }
  std::printf("%s\n", file.toLocal8Bit().constData());
  return true;
}

}  // namespace testsupport::shots

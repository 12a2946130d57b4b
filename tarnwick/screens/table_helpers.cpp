/*
 * Small helpers for the table builders: they turn text into Qt strings, make named labels that
 * only take up room, and resolve a picture file to its path or to the context's empty image.
 */
#include <tarnlog/logger.h>
#include <tarnwick/screens/table_builders.h>
#include <tarnwick/table/seat_pictures.h>

namespace tarnwick::screens {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

widgetry::Label* spacer(const char* name, std::optional<double> size_x,
                        std::optional<double> size_y) {
  auto* label = named(new widgetry::Label(), name);
  widgetry::set_size_hint(label, size_x, size_y);
  // One missing hint is enough to start both sides at the default size.
  if (!size_x || !size_y) label->resize(DEFAULT_WIDGET_SIZE, DEFAULT_WIDGET_SIZE);
  return label;
}

QString picture(const std::filesystem::path& folder, std::string_view file,
                const ScreenContext& ctx) {
  const std::filesystem::path path = folder / std::string(file);
  std::error_code ec;
  // The error_code overload gives false on a disk error instead of throwing, so that too ends in
  // the empty image.
  if (table::is_plain_file_name(file) && std::filesystem::is_regular_file(path, ec))
    return QString::fromStdString(path.string());
  TARN_LOG_WARN("Picture not found: {}; showing none", path.string());
  return qtext(ctx.empty_image);
}

}  // namespace tarnwick::screens

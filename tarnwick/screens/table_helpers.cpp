#include <packages/asset_path/asset_path.h>
#include <tarnlog/logger.h>
#include <tarnwick/screens/table_builders.h>

namespace tarnwick::screens {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

widgetry::Label* spacer(const char* name, std::optional<double> size_x,
                        std::optional<double> size_y) {
  auto* label = named(new widgetry::Label(), name);
  widgetry::set_size_hint(label, size_x, size_y);
  if (!size_x || !size_y) label->resize(DEFAULT_WIDGET_SIZE, DEFAULT_WIDGET_SIZE);
  return label;
}

QString picture(const std::filesystem::path& name, const ScreenContext& ctx) {
  if (auto found = asset_path::find(name)) return QString::fromStdString(found->string());
  TARN_LOG_WARN("Picture not found: {}; showing none", name.string());
  return qtext(ctx.empty_image);
}

}  // namespace tarnwick::screens

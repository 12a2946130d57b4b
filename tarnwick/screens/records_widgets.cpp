/*
 * Makes the pictures, progress bar and value labels of the records popup, stores them in `w` and
 * parks them on the root instead of adding them to a layout. The two small helpers create, name
 * and park a widget in one step. Labels and bar get no text or value here.
 */
#include <tarnwick/screens/table_builders.h>
#include <tarnwick/table/seat_pictures.h>
#include <widgetry/metrics.h>

namespace tarnwick::screens {

namespace {

widgetry::Image* records_image(table::GameScreen& root, const char* name, const QString& source,
                               widgetry::FitMode fit) {
  auto* image = named(new widgetry::Image(), name);
  image->set_source(source);
  image->set_fit_mode(fit);
  root.park(image);
  return image;
}

widgetry::RoundedLabel* records_label(table::GameScreen& root, const char* name) {
  auto* label = named(new widgetry::RoundedLabel(), name);
  root.park(label);
  return label;
}

}  // namespace

void build_records_widgets(table::GameScreen& root, table::TableWidgets& w,
                           const ScreenContext& ctx) {
  using widgetry::FitMode;
  const auto& sizes = table::table_sizes();
  w.level_star = records_image(root, "level_star", picture(ctx.img_path, "level_star.png", ctx),
                               FitMode::contain);
  // The belt's file follows from the title level held in the context, so it shows the level at the
  // time of building.
  w.title_belt = records_image(
      root, "title_belt",
      picture(ctx.img_path, table::title_belt_file_name(ctx.current_title_level), ctx),
      FitMode::contain);
  // The side is scaled first, then turned from dp into pixels, and the cast drops any fraction: a
  // scale_x of 0.5 gives dp(150) as the width.
  const QSize animation(static_cast<int>(widgetry::dp(300 * sizes.scale_x)),
                        static_cast<int>(widgetry::dp(300 * sizes.scale_y)));
  w.level_up_img = records_image(root, "level_up_img", picture(ctx.img_path, "level_up.zip", ctx),
                                 FitMode::fill);
  w.title_up_img = records_image(root, "title_up_img", picture(ctx.img_path, "title_up.zip", ctx),
                                 FitMode::fill);
  for (widgetry::Image* img : {w.level_up_img, w.title_up_img}) {
    // Both size hints are cleared so that the fixed box size below decides the size, not a share
    // of a parent.
    widgetry::set_size_hint(img, std::nullopt, std::nullopt);
    img->set_box_size(animation);
  }
  w.exp_progress_bar = named(new widgetry::LabeledProgressBar(), "exp_progress_bar");
  root.park(w.exp_progress_bar);
  w.level_value_label = records_label(root, "level_value_label");
  w.title_value_label = records_label(root, "title_value_label");
  w.win_value_label = records_label(root, "win_value_label");
  w.lose_value_label = records_label(root, "lose_value_label");
  w.best_value_label = records_label(root, "best_value_label");
  w.worst_value_label = records_label(root, "worst_value_label");
}

}  // namespace tarnwick::screens

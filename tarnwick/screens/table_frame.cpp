#include <tarnwick/screens/table_builders.h>
#include <widgetry/metrics.h>

#include <QFontMetricsF>

namespace tarnwick::screens {

namespace {

// On a phone: the top bar's columns as wide as their captions need at the phone's least font
// size, the room taken from the spacer left of the top seat. The grid shares its width, less its
// padding, its gaps and the spacer of its own size, among the columns in proportion to their
// hints, so the hints keep their sum.
void fit_captions(const std::vector<QWidget*>& top, const QWidget* seat, double window_width,
                  double gap) {
  double hint_sum = 0;
  double own_widths = 0;
  QWidget* spare = nullptr;
  std::vector<QWidget*> columns;
  std::vector<double> widths;
  for (QWidget* w : top) {
    const auto width = widgetry::hints_of(w).size.x;
    if (!width) {
      own_widths += w->width();
      continue;
    }
    hint_sum += *width;
    if (w->objectName() == QStringLiteral("top_bar_spacer_1")) {
      spare = w;
    } else if (w != seat) {
      columns.push_back(w);
      widths.push_back(*width);
    }
  }
  const double space =
      window_width - 2 * gap - static_cast<double>(top.size() - 1) * gap - own_widths;
  if (spare == nullptr || space <= 0) return;
  std::vector<double> needed;
  for (QWidget* column : columns) {
    double pixels = 0;
    // A caption shrinks once it would leave its box less two dp of padding a side.
    for (auto* label : column->findChildren<widgetry::Label*>(Qt::FindDirectChildrenOnly))
      pixels =
          std::max(pixels, QFontMetricsF(label->font_for_text()).horizontalAdvance(label->text()) +
                               2 * widgetry::dp(2) + 1);
    needed.push_back(pixels * hint_sum / space);
  }
  const double left =
      shell::widen_to_fit(widths, needed, widgetry::hints_of(spare).size.x.value_or(0));
  for (std::size_t i = 0; i < columns.size(); ++i)
    widgetry::set_size_hint(columns[i], widths[i], widgetry::hints_of(columns[i]).size.y);
  widgetry::set_size_hint(spare, left, widgetry::hints_of(spare).size.y);
}

// On a phone the bands and the top bar's columns depend on the window's size: a window that is
// given another size after the table was built (a window manager does) takes them afresh.
void follow_the_window(table::GameScreen& root, const table::TableWidgets& made,
                       QWidget* table_layout, const std::vector<QWidget*>& top,
                       const std::vector<std::optional<double>>& widths, const ScreenContext& ctx) {
  root.set_size_rule([top_bar = made.top_bar, table_layout, calling = made.calling_layout,
                      message = made.message_bar, seat = made.player_box[2], top, widths,
                      gap = ctx.gap(), least = ctx.min_button_height](QSize window) {
    const shell::TableBands bands = shell::table_bands(window.height(), gap, least);
    widgetry::set_size_hint(top_bar, 1.0, bands.top_bar);
    widgetry::set_size_hint(table_layout, 1.0, bands.table_layout);
    widgetry::set_size_hint(calling, 0.6, bands.calling_layout);
    widgetry::set_pos_hint(message, widgetry::PosHint().with_center_x(0.5).with_y(bands.message_y));
    for (std::size_t i = 0; i < top.size(); ++i)
      widgetry::set_size_hint(top[i], widths[i], widgetry::hints_of(top[i]).size.y);
    fit_captions(top, seat, window.width(), gap);
  });
}

}  // namespace

table::GameScreen* build_table(const ScreenContext& ctx, TableKind kind,
                               const TableHandlers& handlers, table::GameScreen* root) {
  const bool single = kind == TableKind::single_player;
  const double gap = ctx.gap();
  const shell::TableBands bands = ctx.bands();
  root = named(root != nullptr ? root : new table::GameScreen(*ctx.state), "root");
  if (ctx.card_pictures != nullptr) root->set_card_pictures(*ctx.card_pictures);
  table::TableWidgets made;
  build_records_widgets(*root, made, ctx);

  // The top bar, left to right.
  std::vector<QWidget*> top;
  if (single) top.push_back(build_help_box(*root, made, ctx, handlers));
  build_status_boxes(made, ctx);
  top.insert(top.end(), {made.called_box, made.trump_box, made.score_box});
  top.push_back(spacer("top_bar_spacer_1", single ? 0.22 : 0.25, 1.0));
  top.push_back(build_seat_panel(made, ctx, 2));
  top.push_back(spacer("top_bar_spacer_2", std::nullopt, 1.0));
  build_command_columns(*root, made, ctx, kind, handlers);
  if (single) {
    top.insert(top.end(), {made.new_box, made.save_box, made.history_box, made.login_box});
  } else {
    top.insert(top.end(), {made.start_box, made.chat_box, made.leave_box});
  }
  std::vector<std::optional<double>> widths;  // the columns' own, before any fitting
  for (QWidget* w : top) widths.push_back(widgetry::hints_of(w).size.x);
  if (ctx.min_button_height > 0) fit_captions(top, made.player_box[2], ctx.window.width(), gap);
  made.top_bar = named(new widgetry::GridLayout(single ? 11 : 9), "top_bar");
  made.top_bar->set_padding(widgetry::Padding::all(gap));
  made.top_bar->set_spacing(gap);
  widgetry::set_size_hint(made.top_bar, 1.0, bands.top_bar);
  widgetry::set_pos_hint(made.top_bar, widgetry::PosHint().with_top(1.0));
  for (QWidget* w : top) made.top_bar->add_widget(w);
  root->add_widget(made.top_bar);

  root->add_widget(build_trick_box(made, 2));

  // The middle row: left seat, its trick box, the bottom pile, the right trick box and seat.
  auto* table_layout = named(new widgetry::GridLayout(7), "table_layout");
  widgetry::set_size_hint(table_layout, 1.0, bands.table_layout);
  table_layout->set_padding(widgetry::Padding::all(gap));
  table_layout->set_spacing(gap);
  widgetry::set_pos_hint(table_layout, widgetry::PosHint().with_x(0).with_y(0.4));
  QWidget* middle[] = {spacer("table_layout_spacer_1", 0.02, 1.0),
                       build_seat_panel(made, ctx, 3),
                       build_trick_box(made, 3),
                       build_bottom_pile(*root, made, ctx),
                       build_trick_box(made, 1),
                       build_seat_panel(made, ctx, 1),
                       spacer("table_layout_spacer_2", 0.05, 1.0)};
  for (QWidget* w : middle) table_layout->add_widget(w);
  root->add_widget(table_layout);

  root->add_widget(build_trick_box(made, 0));
  root->add_widget(build_message_bar(made, ctx));
  root->add_widget(build_calling_column(*root, made, ctx, kind, handlers));
  root->add_widget(build_bottom_bar(made, ctx));

  if (single) {
    made.translatable_widgets = {made.called_label,     made.trump_label,     made.score_label,
                                 made.help_button,      made.friend_button,   made.new_button,
                                 made.load_button,      made.save_button,     made.settings_button,
                                 made.history_button,   made.language_button, made.login_button,
                                 made.dashboard_button, made.reselect_button, made.assign_button,
                                 made.play_button,      made.auto_play_button};
  } else {
    made.translatable_widgets = {made.called_label,  made.trump_label,  made.score_label,
                                 made.start_button,  made.leave_button, made.reselect_button,
                                 made.assign_button, made.play_button};
  }
  if (ctx.min_button_height > 0) follow_the_window(*root, made, table_layout, top, widths, ctx);
  root->bind(made);
  return root;
}

}  // namespace tarnwick::screens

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

}  // namespace

table::GameScreen* build_table(const ScreenContext& ctx, TableKind kind, table::GameScreen* root) {
  const bool single = kind == TableKind::single_player;
  const double gap = ctx.gap();
  const shell::TableBands bands = ctx.bands();
  root = named(root != nullptr ? root : new table::GameScreen(), "root");
  build_records_widgets(*root, ctx);

  // The top bar, left to right.
  std::vector<QWidget*> top;
  if (single) top.push_back(build_help_box(*root, ctx));
  build_status_boxes(*root, ctx);
  top.insert(top.end(), {root->called_box, root->trump_box, root->score_box});
  top.push_back(spacer("top_bar_spacer_1", single ? 0.22 : 0.25, 1.0));
  top.push_back(build_seat_panel(*root, ctx, 2));
  top.push_back(spacer("top_bar_spacer_2", std::nullopt, 1.0));
  build_command_columns(*root, ctx, kind);
  if (single) {
    top.insert(top.end(), {root->new_box, root->save_box, root->history_box, root->login_box});
  } else {
    top.insert(top.end(), {root->start_box, root->chat_box, root->leave_box});
  }
  if (ctx.min_button_height > 0) fit_captions(top, root->player_box[2], ctx.window.width(), gap);
  root->top_bar = named(new widgetry::GridLayout(single ? 11 : 9), "top_bar");
  root->top_bar->set_padding(widgetry::Padding::all(gap));
  root->top_bar->set_spacing(gap);
  widgetry::set_size_hint(root->top_bar, 1.0, bands.top_bar);
  widgetry::set_pos_hint(root->top_bar, widgetry::PosHint().with_top(1.0));
  for (QWidget* w : top) root->top_bar->add_widget(w);
  root->add_widget(root->top_bar);

  root->add_widget(build_trick_box(*root, 2));

  // The middle row: left seat, its trick box, the bottom pile, the right trick box and seat.
  auto* table_layout = named(new widgetry::GridLayout(7), "table_layout");
  widgetry::set_size_hint(table_layout, 1.0, bands.table_layout);
  table_layout->set_padding(widgetry::Padding::all(gap));
  table_layout->set_spacing(gap);
  widgetry::set_pos_hint(table_layout, widgetry::PosHint().with_x(0).with_y(0.4));
  QWidget* middle[] = {spacer("table_layout_spacer_1", 0.02, 1.0),
                       build_seat_panel(*root, ctx, 3),
                       build_trick_box(*root, 3),
                       build_bottom_pile(*root, ctx),
                       build_trick_box(*root, 1),
                       build_seat_panel(*root, ctx, 1),
                       spacer("table_layout_spacer_2", 0.05, 1.0)};
  for (QWidget* w : middle) table_layout->add_widget(w);
  root->add_widget(table_layout);

  root->add_widget(build_trick_box(*root, 0));
  root->add_widget(build_message_bar(*root, ctx));
  root->add_widget(build_calling_column(*root, ctx, kind));
  root->add_widget(build_bottom_bar(*root, ctx));

  if (single) {
    root->translatable_widgets = {
        root->called_label,     root->trump_label,     root->score_label,     root->help_button,
        root->friend_button,    root->new_button,      root->load_button,     root->save_button,
        root->settings_button,  root->history_button,  root->language_button, root->login_button,
        root->dashboard_button, root->reselect_button, root->assign_button,   root->play_button,
        root->auto_play_button};
  } else {
    root->translatable_widgets = {root->called_label,  root->trump_label,  root->score_label,
                                  root->start_button,  root->leave_button, root->reselect_button,
                                  root->assign_button, root->play_button};
  }
  return root;
}

}  // namespace tarnwick::screens

/*
 * Builds the middle of the table: a trick box for a seat, the pile of bottom cards and the message
 * bar. Each builder makes its widgets, records them in the shared TableWidgets so that later code
 * can reach them, and returns the outermost one for the caller to place in the tree. Sizes are
 * mostly shares of the parent; the deck picture alone is sized in pixels from the current table
 * sizes.
 */
#include <tarnwick/screens/table_builders.h>
#include <tarnwick/table/spill_label.h>
#include <widgetry/anchored_child.h>

namespace tarnwick::screens {

widgetry::FloatLayout* build_trick_box(table::TableWidgets& w, int seat) {
  // The seat indexes player_trick_box below without a check, so it must be a valid position there.
  const auto n = static_cast<std::size_t>(seat);
  auto* box = new widgetry::FloatLayout();
  box->setObjectName(QStringLiteral("player%1_trick_box").arg(seat));
  using widgetry::PosHint;
  switch (seat) {
    case 2:  // across the table: its lower edge at 0.9, so it reaches above the window
      widgetry::set_size_hint(box, 0.3, 0.2 * table::CARD_DISPLAY_SCALE);
      widgetry::set_pos_hint(box, PosHint().with_center_x(0.5).with_y(0.9));
      break;
    case 0:
      widgetry::set_size_hint(box, 0.3, 0.2 * table::CARD_DISPLAY_SCALE);
      widgetry::set_pos_hint(box, PosHint().with_center_x(0.5).with_center_y(0.35));
      break;
    default:  // the side seats, cells of the middle row
      widgetry::set_size_hint(box, 0.1, 1.0);
      widgetry::set_pos_hint(box, widgetry::CENTERED);
      break;
  }
  w.player_trick_box[n] = box;
  return box;
}

widgetry::FloatLayout* build_bottom_pile(table::GameScreen& root, table::TableWidgets& w,
                                         const ScreenContext& ctx) {
  const auto& sizes = table::table_sizes();
  w.bottom_card_box = named(new widgetry::FloatLayout(), "bottom_card_box");
  widgetry::set_size_hint(w.bottom_card_box, 0.3, 1.0);
  widgetry::set_pos_hint(w.bottom_card_box, widgetry::CENTERED);

  w.deck_img = named(new widgetry::Image(), "deck_img");
  w.deck_img->set_source(qtext(ctx.card_back));
  // Without hints the picture takes no share of its parent; its size comes from the pixel box set
  // below.
  widgetry::set_size_hint(w.deck_img, std::nullopt, std::nullopt);
  const double width = sizes.card_width * table::CARD_DISPLAY_SCALE;
  const double height = sizes.card_height * table::CARD_DISPLAY_SCALE;
  // The casts cut the fraction: a width of 52.9 becomes 52.
  w.deck_img->set_box_size(QSize(static_cast<int>(width), static_cast<int>(height)));
  w.deck_img->set_fit_mode(widgetry::FitMode::contain);
  w.bottom_card_box->add_widget(w.deck_img);
  // By the table's current size: the card's right edge on the vertical centre line, its lower
  // edge 0.4 of its own height above the horizontal one, wherever the pile's cell lies.
  widgetry::anchor_to(w.deck_img, &root, [](QSizeF table, QSizeF card) {
    // On a table 1280 wide, a card 80 wide gets x = 640 - 80 = 560 and so spans 560 to 640.
    return QPointF(0.5 * table.width() - card.width(),
                   0.5 * table.height() + card.height() * table::CARD_DISPLAY_SCALE / 2.0);
  });
  return w.bottom_card_box;
}

widgetry::GridLayout* build_message_bar(table::TableWidgets& w, const ScreenContext& ctx) {
  const double font_size = table::table_sizes().font_size;
  w.message_bar = named(new widgetry::GridLayout(3), "message_bar");
  w.message_bar->set_padding(widgetry::Padding::all(ctx.gap()));
  w.message_bar->set_spacing(ctx.gap());
  // No height of its own: the bar keeps the toolkit's default height.
  widgetry::set_size_hint(w.message_bar, 1.0, std::nullopt);
  w.message_bar->resize(DEFAULT_WIDGET_SIZE, DEFAULT_WIDGET_SIZE);
  widgetry::set_pos_hint(w.message_bar,
                         widgetry::PosHint().with_center_x(0.5).with_y(ctx.bands().message_y));

  // Makes the empty cell on either side of the message. The two at 0.3 and the message at 0.4 fill
  // the bar's width: 0.3 + 0.4 + 0.3 = 1.
  const auto side = [&](const char* name) {
    auto* label = spacer(name, 0.3, 1.0);
    label->set_font_size(font_size);
    widgetry::set_pos_hint(label, widgetry::PosHint().with_center_x(0.5).with_y(0.5));
    return label;
  };
  auto* left = side("message_bar_spacer_1");
  auto* message = named(new table::SpillLabel(qtext(ctx.first_message)), "message_label");
  message->set_font_size(font_size);
  message->set_bold(true);
  message->set_color(ctx.window_text_color);
  widgetry::set_size_hint(message, 0.4, 1.0);
  widgetry::set_pos_hint(message, widgetry::PosHint().with_center_x(0.5).with_y(0.5));
  w.message_label = message;
  auto* right = side("message_bar_spacer_2");
  // The order of adding is the order of the cells, so the message must go in between the two
  // spacers to stay in the middle.
  w.message_bar->add_widget(left);
  w.message_bar->add_widget(w.message_label);
  w.message_bar->add_widget(right);
  return w.message_bar;
}

}  // namespace tarnwick::screens

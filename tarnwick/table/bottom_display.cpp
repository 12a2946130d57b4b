/*
 * Shows the bottom cards, as backs in mode 1 and as faces in mode 2. The posted step stores mode
 * and cards in the model, and draw_bottom works from the model alone, so it can draw again without
 * being given the cards.
 */
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

namespace {

// The bottom area shows what the layer draws there; the deck picture of a new table goes with
// the first drawing.
void place_bottom(GameScreen& root, std::vector<CardLayer::Placed> cards) {
  if (widgetry::Image* deck = TableParts::widgets(root).deck_img; deck != nullptr) deck->hide();
  TableParts::card_layer(root).set_bottom(std::move(cards));
  TableParts::keep_layers_on_top(root);
}

}  // namespace

void GameScreen::update_bottom_display(int show_bottom, const rulewright::Cards& bottom) {
  if (show_bottom != 1 && show_bottom != 2) return;
  // bottom is captured by copy, as the caller's list may be gone when the posted step runs.
  post([this, show_bottom, bottom] {
    TableModel& model = model_;
    model.show_bottom = show_bottom;
    model.bottom = bottom;
    draw_bottom();
  });
}

void GameScreen::draw_bottom() {
  const TableModel& model = model_;
  const int show_bottom = model.show_bottom;
  if (bottom_card_box == nullptr) return;
  if (show_bottom != 1 && show_bottom != 2) return;
  const auto rects =
      bottom_rects(show_bottom, static_cast<int>(model.bottom.size()), TableParts::window(*this),
                   table_sizes(), TableParts::is_mobile(*this));
  std::vector<CardLayer::Placed> cards;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (show_bottom == 1) {
      // The default card only fills the field: with face_up false the layer paints a back and does
      // not read it.
      cards.push_back({rulewright::Card(), rects[i], false});
    } else {
      cards.push_back({model.bottom[i], rects[i], true});
    }
  }
  place_bottom(*this, std::move(cards));
}

void GameScreen::clear_bottom_area() {
  post([this] {
    // Mode 0 makes a later draw_bottom return early, so the area stays empty until the next
    // update.
    model_.show_bottom = 0;
    model_.bottom.clear();
    place_bottom(*this, {});
  });
}

}  // namespace tarnwick::table

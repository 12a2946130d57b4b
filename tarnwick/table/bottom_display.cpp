#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/table_parts.h>

namespace tarnwick::table {

namespace {

// The bottom area shows what the layer draws there; the deck picture of a new table goes with
// the first drawing.
void place_bottom(GameScreen& root, std::vector<CardLayer::Placed> cards) {
  if (root.deck_img != nullptr) root.deck_img->hide();
  root.card_layer->set_bottom(std::move(cards));
  TableParts::keep_layers_on_top(root);
}

}  // namespace

void GameScreen::update_bottom_display(int show_bottom, const rulewright::Cards& bottom) {
  if (show_bottom != 1 && show_bottom != 2) return;
  on_gui([show_bottom, bottom] {
    TableModel& model = state().model;
    model.show_bottom = show_bottom;
    model.bottom = bottom;
    GameScreen::draw_bottom();
  });
}

void GameScreen::draw_bottom() {
  GameScreen* root = current_root();
  const TableModel& model = state().model;
  const int show_bottom = model.show_bottom;
  if (root == nullptr || root->bottom_card_box == nullptr) return;
  if (show_bottom != 1 && show_bottom != 2) return;
  const auto rects = bottom_rects(show_bottom, static_cast<int>(model.bottom.size()),
                                  TableParts::window(*root), state(), TableParts::is_mobile());
  std::vector<CardLayer::Placed> cards;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (show_bottom == 1) {
      cards.push_back({rulewright::Card(), rects[i], false});
    } else {
      cards.push_back({model.bottom[i], rects[i], true});
    }
  }
  place_bottom(*root, std::move(cards));
}

void GameScreen::clear_bottom_area() {
  on_gui([] {
    state().model.show_bottom = 0;
    state().model.bottom.clear();
    if (GameScreen* root = current_root()) place_bottom(*root, {});
  });
}

}  // namespace tarnwick::table

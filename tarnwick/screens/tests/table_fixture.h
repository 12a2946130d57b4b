// A single-player table of the real screens, shown offscreen at 1280 x 720 on the virtual clock,
// with the English texts and a human seat in a fresh round: what the widget tests of the table's
// views and handlers start from.
#pragma once

#include <packages/asset_path/asset_path.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/screens/tests/screen_test_context.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/window_resize.h>
#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_hooks.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <tarnwick/table/trick_history.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>

#include <QCoreApplication>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

namespace table_test {

using tarnwick::shell::RoundState;
using tarnwick::table::GameScreen;
using tarnwick::table::testing::hand_fan_of;
using tarnwick::table::testing::widgets_of;

class TableTest : public testsupport::GuiTest {
 protected:
  explicit TableTest(QSize window = {1280, 720}) {
    auto& app = tarnwick::shell::app_state();
    const auto texts =
        tarnwick::shell::read_language_file(asset_path::must_find("locales/language_eng.json"));
    app.texts.with([&](tarnwick::shell::LanguageTexts& t) { t.assign_from(texts, true); });
    app.settings.with([](tarnwick::shell::Settings& s) {
      s.language = "ENG";
      s.sound_effect_on = true;
    });
    app.round.set({});
    app.round.with([this](RoundState& r) {
      r.human_player = human;
      r.trump_suit = "♥";
    });
    screens_test::size_table_for(window);
    host = std::make_unique<widgetry::FloatLayout>();
    host->resize(window);
    tarnwick::screens::ScreenContext ctx = screens_test::screen_context_for(window);
    ctx.card_pictures = &pictures;
    screen = new tarnwick::screens::SinglePlayerScreen(ctx);
    host->add_widget(screen);
    host->show();
    root = screen->root;
    root->set_user_seat(human);
    settle();
  }
  ~TableTest() override {
    root->trick_replay().stop();
    tarnwick::shell::app_state().round.set({});
  }

  // One turn of the GUI thread's clock and its events.
  void settle() {
    QCoreApplication::processEvents();
    clock.run_due();
    QCoreApplication::processEvents();
  }
  // Shows `hand` in the fan, as the round's update does.
  void show_hand(const rulewright::Cards& hand) {
    human->hand = hand;
    root->update_hand_display(hand, tarnwick::game::round_card_order());
    settle();
  }
  // The point of the fan's card at `position` (its raised picture when raised), in the fan.
  QPoint card_point(int position, double from_left = 5) const {
    const auto& g = hand_fan_of(root)->geometry_now();
    const auto i = static_cast<std::size_t>(position);
    const bool up = i < hand_fan_of(root)->raised().size() && hand_fan_of(root)->raised()[i];
    const QRectF r = g.card_rect(position, up);
    return hand_fan_of(root)->mapFrom(
        root, QPoint(static_cast<int>(r.x() + from_left),
                     static_cast<int>(root->height() - r.y() - r.height() + 10)));
  }
  // A tap on the card, after the taps' debounce time.
  void tap_card(int position) {
    clock.advance(0.2);
    QTest::mouseClick(hand_fan_of(root), Qt::LeftButton, {}, card_point(position));
    settle();
  }
  int raised_count() const {
    int n = 0;
    for (const bool up : hand_fan_of(root)->raised()) n += up ? 1 : 0;
    return n;
  }
  static RoundState round() { return tarnwick::shell::app_state().round.get(); }
  static std::string text(const char* key) {
    return tarnwick::shell::app_state().texts.with(
        [key](const tarnwick::shell::LanguageTexts& t) { return t.get_text(key); });
  }
  std::string message() const { return widgets_of(root).message_label->text().toStdString(); }

  testsupport::VirtualClock clock;
  // The table's pictures, and their worker, stopped before the clock goes: its thread posts to
  // the clock.
  tarnwick::table::CardPictures pictures{tarnwick::shell::app_state().facts};
  tarnwick::table::CardPictureWorker picture_worker{pictures};
  std::shared_ptr<tarnwick::game::HumanPlayer> human =
      std::make_shared<tarnwick::game::HumanPlayer>(0, "♥", "7");
  std::unique_ptr<widgetry::FloatLayout> host;
  tarnwick::screens::SinglePlayerScreen* screen = nullptr;
  GameScreen* root = nullptr;
};

}  // namespace table_test

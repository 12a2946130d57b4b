/*
 * Drives a game table through its own calls and checks two results of each: what the model, shared
 * round state or hooks record, and what the widgets and card layer show. The fixture supplies the
 * table as root and a clock that the tests advance by hand. Calls from another thread, and some
 * delayed ones, take effect only after settle() or clock.advance(), so the order of call, settle
 * and check matters. Hooks are replaced by lambdas that record what the table asks of its
 * surroundings. Compile-time checks on seat types come first, and plain tests of the save record
 * come last.
 */
#include <tarnwick/screens/tests/table_fixture.h>
#include <tarnwick/table/table_commands.h>
#include <tarnwick/table/table_hooks.h>
#include <tarnwick/table/table_round_view.h>
#include <tarnwick/table/table_scenes.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <tarnwick/table/trick_history.h>
#include <testsupport/cards/card_notation.h>
#include <testsupport/log_capture.h>
#include <uiclock/schedule_once.h>
#include <widgetry/metrics.h>
#include <widgetry/popup.h>
#include <widgetry/styled_spinner.h>

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

namespace {

using table_test::GameScreen;
using table_test::RoundState;
using table_test::TableTest;
using tarnwick::game::PlayerNo;
using tarnwick::table::testing::card_layer_of;
using tarnwick::table::testing::hand_fan_of;
using tarnwick::table::testing::widgets_of;
using testsupport::cards;
using testsupport::notation;

// A seat the table is told of is the table's player number: a bare int does not compile.
template <class T>
constexpr bool labels_a_bare_seat = requires(T& t) {
  // The call depends on T, so an ill-formed one makes the constant false instead of stopping the
  // build.
  t.set_seat_label(1, std::string());
};
template <class T>
constexpr bool hosts_a_bare_seat = requires(T& t) {
  // The int is wrapped in an optional because the host may be absent; a bare nullopt would say
  // nothing about seat types.
  t.update_host_label(std::optional<int>(1));
};
template <class T>
constexpr bool shows_a_bare_seats_play = requires(T& t) {
  t.update_trick_display(rulewright::Trick{}, 1);
};
template <class T>
constexpr bool flies_to_a_bare_seat = requires(T& t) {
  t.animate_assign_bottom(1);
};
// All four must be false. Giving PlayerNo an implicit constructor from int, or adding an int
// overload, would turn one true and break the build here.
static_assert(!labels_a_bare_seat<GameScreen> && !hosts_a_bare_seat<GameScreen> &&
              !shows_a_bare_seats_play<GameScreen> && !flies_to_a_bare_seat<GameScreen>);
// The same rule for the interface type: a call made through TableView must not take an int that
// GameScreen itself refuses.
static_assert(!labels_a_bare_seat<tarnwick::game::TableView> &&
              !flies_to_a_bare_seat<tarnwick::game::TableView>);
// The counterpart of the refusals above. Were set_seat_label renamed or its arguments changed, the
// negative checks would still pass, for the wrong reason; this one would then fail.
static_assert(requires(GameScreen & t) { t.set_seat_label(PlayerNo(1), std::string()); });

class TableViewsTest : public TableTest {
 protected:
  // Stores the cards without drawing them; show_bottom() passes them on, so a test sets the bottom
  // once and can then go through several modes.
  void set_bottom(const char* bottom) { bottom_ = cards(bottom); }
  void show_bottom(int mode) { root->update_bottom_display(mode, bottom_); }
  rulewright::Cards bottom_;
  double W() const { return root->width(); }
};

// Mode 1 lays a single back and hides the deck picture, mode 2 lays the faces in the order given.
// Modes 0 and 3 are tried first, while the deck picture is still visible, so that a change made by
// either would show.
TEST_F(TableViewsTest, TheBottomShowsOneBackOrItsFacesAndOtherModesLeaveIt) {
  set_bottom("3D 4D 5D 6D 8D 9D 10D JD");
  EXPECT_TRUE(widgets_of(root).deck_img->isVisible());
  show_bottom(0);
  show_bottom(3);
  EXPECT_TRUE(widgets_of(root).deck_img->isVisible()) << "modes 0 and 3 change nothing";
  // Asked twice on purpose: the second call must replace the back already lying there, not add
  // another to it.
  show_bottom(1);
  show_bottom(1);
  ASSERT_EQ(card_layer_of(root)->bottom().size(), 1u) << "one back, however often";
  EXPECT_FALSE(card_layer_of(root)->bottom()[0].face_up);
  // The back's left edge lies at 0.44 of the table's width, so the expected place follows the
  // width the fixture gives the table.
  EXPECT_NEAR(card_layer_of(root)->bottom()[0].rect.x(), 0.44 * W(), 1e-9);
  EXPECT_FALSE(widgets_of(root).deck_img->isVisible());
  // Eight cards were set, so index 7 is the last of them, the JD; finding it there shows that the
  // order was kept.
  show_bottom(2);
  ASSERT_EQ(card_layer_of(root)->bottom().size(), 8u);
  EXPECT_EQ(notation({card_layer_of(root)->bottom()[7].card}), "JD");
  root->clear_bottom_area();
  EXPECT_TRUE(card_layer_of(root)->bottom().empty());
}

// Covers one box through its states: filled from another thread, filled with the trumps known,
// left alone by calls for other seats, and cleared.
TEST_F(TableViewsTest, ATrickBoxShowsTheSeatsPlaySorted) {
  const rulewright::Trick trick = {{1, cards("3S")}, {2, cards("3S 7H AH")}};
  // The thread is joined before the check, so the call has certainly returned; the box is still
  // empty because the drawing waits for the GUI thread, which settle() lets run.
  std::thread round_thread([&] { root->update_trick_display(trick, PlayerNo(2)); });
  round_thread.join();
  EXPECT_TRUE(card_layer_of(root)->trick(2).empty())
      << "from another thread: at the GUI's next turn";
  settle();
  ASSERT_EQ(card_layer_of(root)->trick(2).size(), 3u);
  root->clear_trick_display();
  // On the GUI thread the cards are there without settle(). With hearts and 7 given as trumps, the
  // seat's 3S 7H AH becomes 7H AH 3S, and the model keeps that sorted order as well as the layer.
  root->update_trick_display(trick, PlayerNo(2), std::nullopt, std::nullopt, {"♥", "7"});
  EXPECT_EQ(root->model().tricks[2].cards, cards("7H AH 3S"));
  const auto& top = card_layer_of(root)->trick(2);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(notation({top[0].card, top[1].card, top[2].card}), "7H AH 3S") << "trumps first";
  EXPECT_LT(top[0].rect.x(), top[1].rect.x());
  root->update_trick_display(trick, PlayerNo(0));  // the seat has not played: the box stays
  // An empty trick for seat 1 draws nothing there and leaves seat 2's cards alone; only the clear
  // below removes those.
  root->update_trick_display({}, PlayerNo(1));
  settle();
  EXPECT_TRUE(card_layer_of(root)->trick(0).empty());
  EXPECT_EQ(card_layer_of(root)->trick(1).size(), 0u);
  root->clear_trick_display();
  EXPECT_TRUE(card_layer_of(root)->trick(2).empty());
}

// A resize moves the trick boxes' cards with the window, at once: they lie where a trick shown
// in the new window lies.
TEST_F(TableViewsTest, AfterAResizeTheTricksLieWhereTheNewWindowPutsThem) {
  // Two cards for each seat, so the comparison covers the step between neighbouring cards as well
  // as the place of the box.
  const rulewright::Trick trick = {
      {0, cards("3S 3S")}, {1, cards("4S 4S")}, {2, cards("5S 5S")}, {3, cards("6S 6S")}};
  for (int seat = 0; seat < 4; ++seat) root->update_trick_display(trick, PlayerNo(seat));
  settle();
  const QSize smaller(844, 390);
  host->resize(smaller);
  screens_test::size_table_for(smaller);
  settle();
  // Runs the relayout directly; the places it gives are what the test compares with a fresh
  // drawing.
  root->update_ui(false);
  // The rectangles are copied out because clear_trick_display() empties the layer they are read
  // from.
  std::array<std::vector<QRectF>, 4> moved;
  for (int seat = 0; seat < 4; ++seat)
    for (const auto& c : card_layer_of(root)->trick(seat))
      moved[static_cast<std::size_t>(seat)].push_back(c.rect);
  root->clear_trick_display();
  for (int seat = 0; seat < 4; ++seat) root->update_trick_display(trick, PlayerNo(seat));
  settle();
  const QRectF window(0, 0, smaller.width(), smaller.height());
  for (int seat = 0; seat < 4; ++seat) {
    const auto& fresh = card_layer_of(root)->trick(seat);
    const auto& after = moved[static_cast<std::size_t>(seat)];
    ASSERT_EQ(after.size(), fresh.size()) << seat;
    for (std::size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i], fresh[i].rect) << "seat " << seat << " card " << i;
      // Equality alone would also hold if both drawings used the same place outside the window, so
      // each card must overlap the window too.
      EXPECT_TRUE(window.intersects(after[i])) << "seat " << seat << " card " << i;
    }
  }
}

// Until the fonts follow a resize, the captions that shrink to fit keep the size they were drawn
// at, though the old font no longer fits some of the new boxes; then each fits its box again.
TEST_F(TableViewsTest, AfterAResizeTheCaptionsKeepTheirSizeUntilTheirFontsFollow) {
  auto& w = widgets_of(root);
  const std::vector<widgetry::Label*> captions{w.called_label, w.trump_label, w.score_label,
                                               w.play_button, w.auto_play_button};
  // Sizes are recorded before the resize; they serve both as the expected value and as the size at
  // which overflow is measured.
  std::vector<int> drawn;
  for (widgetry::Label* c : captions) drawn.push_back(c->drawn_pixel_size());
  const QSize smaller(844, 390);
  host->resize(smaller);
  screens_test::size_table_for(smaller);
  settle();
  // Usable width is the box less 2 dp on the left and on the right.
  const auto room = [](const widgetry::Label* c) { return c->box().width() - 2 * widgetry::dp(2); };
  // Measures the caption as if drawn at the given pixel size. It works on a copy of the font, so
  // the label itself does not change.
  const auto wide = [](const widgetry::Label* c, int pixels) {
    QFont f = c->font_for_text();
    f.setPixelSize(pixels);
    return QFontMetricsF(f).horizontalAdvance(c->text());
  };
  // Counts captions too wide at their old size. At least one is needed: if all still fitted,
  // keeping the size and shrinking to fit would look alike and the test would prove nothing.
  int overflowing = 0;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    EXPECT_EQ(captions[i]->drawn_pixel_size(), drawn[i]) << captions[i]->objectName().toStdString();
    if (wide(captions[i], drawn[i]) > room(captions[i])) ++overflowing;
  }
  EXPECT_GT(overflowing, 0);
  // From here the fonts follow the new window; the check below allows one pixel beyond the usable
  // width.
  root->update_ui(false);
  for (const widgetry::Label* c : captions)
    EXPECT_LE(wide(c, c->drawn_pixel_size()), room(c) + 1) << c->objectName().toStdString();
}

// Status 0 shows one back, 1 one face and 2 two faces; no status, or an unknown one such as 7,
// shows no card. The face_up value in the rows with no cards is not read.
TEST_F(TableViewsTest, ACalledCardIsShownByItsStatusAndABadSeatIsLogged) {
  const rulewright::Card seven("7", "♥");
  const struct {
    std::optional<int> status;
    std::size_t cards;
    bool face_up;
  } cases[] = {{0, 1, false}, {1, 1, true}, {2, 2, true}, {std::nullopt, 0, true}, {7, 0, true}};
  for (const auto& c : cases) {
    // Puts two cards in the box before each case, so a status that shows fewer must really remove
    // them: with status 7 the count has to go from 2 to 0.
    root->update_trick_display({}, PlayerNo(3), seven, 2);
    settle();
    root->update_trick_display({}, PlayerNo(3), seven, c.status);
    settle();
    ASSERT_EQ(card_layer_of(root)->trick(3).size(), c.cards);
    if (c.cards > 0) {
      EXPECT_EQ(card_layer_of(root)->trick(3)[0].face_up, c.face_up);
    }
  }
  testsupport::LogCapture log;
  // The trick does hold a play under key 4, so the refusal comes from the seat number, which must
  // be 0 to 3, and not from a missing play.
  root->update_trick_display({{4, cards("AS")}}, PlayerNo(4));
  settle();
  EXPECT_TRUE(log.contains("Invalid player id: 4. Cannot update trick display."));
}

// The label, button and auto-play flag are first set to values a new round does not have, so the
// reset has something to change. Clearing the view leaves the round's flag on; ending auto-play
// belongs to TableRoundView, tested further down.
TEST_F(TableViewsTest, ANewRoundsLabelsAreEmptyAndTheSeatsScoresSpareTheHost) {
  widgets_of(root).player_host_label[1]->set_text("Host");
  widgets_of(root).play_button->setDisabled(false);
  tarnwick::shell::app_state().round.with([](RoundState& r) { r.is_auto_play = true; });
  root->clear_host_label();
  EXPECT_TRUE(round().is_auto_play) << "the view draws; the round's own state stays";
  EXPECT_TRUE(widgets_of(root).player_host_label[1]->text().isEmpty());
  EXPECT_FALSE(widgets_of(root).play_button->isEnabled());
  EXPECT_TRUE(widgets_of(root).trump_img->source().endsWith("empty.png"));
  EXPECT_EQ(widgets_of(root).auto_play_button->text().toStdString(), text("auto_button_text"));

  root->update_host_label(PlayerNo(2));
  EXPECT_EQ(widgets_of(root).player_host_label[2]->text().toStdString(), text("player_host_text"));
  // Scores are indexed by seat. Seat 2 is the host, so its 40 is not written and the host text
  // stays, while seats 0 and 3 get 25 and 5.
  root->update_player_score(std::array<int, 4>{25, 10, 40, 5}, false, PlayerNo(2), std::nullopt);
  EXPECT_EQ(widgets_of(root).player_host_label[0]->text(), "25");
  EXPECT_EQ(widgets_of(root).player_host_label[3]->text(), "5");
  EXPECT_EQ(widgets_of(root).player_host_label[2]->text().toStdString(), text("player_host_text"));
  // No scores this time: with host 2 and partner 0, both keep their labels and seat 1 loses its
  // 10.
  root->update_player_score(std::nullopt, true, PlayerNo(2), PlayerNo(0));
  EXPECT_EQ(widgets_of(root).player_host_label[0]->text(), "25") << "the partner keeps its label";
  EXPECT_TRUE(widgets_of(root).player_host_label[1]->text().isEmpty());
  // Zero is a score like any other and must be written as "0", not taken for a missing one.
  root->update_score_display(0);
  EXPECT_EQ(widgets_of(root).score_label_2->text(), "0");
  root->update_score_display(35);
  EXPECT_EQ(widgets_of(root).score_label_2->text(), "35");
}

// Each setter is checked twice, in the model and on the widget, since a value that reached only
// one of them would be lost or wrong at the next redraw.
TEST_F(TableViewsTest, ButtonsAndSeatLabelsAreTheModelsAndDrawnFromIt) {
  using tarnwick::game::TableButton;
  root->set_button_text(TableButton::play, "Go");
  root->set_button_disabled(TableButton::play, false);
  root->set_calling_button_disabled(2, false);
  root->set_seat_label(PlayerNo(3), "40");
  // Held by reference: the later checks read the same object after further calls, so they see the
  // changes without fetching it again.
  const auto& model = root->model();
  ASSERT_TRUE(model.buttons.count(TableButton::play));
  EXPECT_EQ(model.buttons.at(TableButton::play),
            (tarnwick::table::ButtonModel{true, std::string("Go")}));
  EXPECT_EQ(widgets_of(root).play_button->text(), "Go");
  EXPECT_TRUE(widgets_of(root).play_button->isEnabled());
  // The setter takes "disabled" while the model stores "enabled", so passing false has to give
  // true here.
  EXPECT_EQ(model.calling_enabled[2], true);
  EXPECT_TRUE(widgets_of(root).calling_buttons[2]->isEnabled());
  EXPECT_EQ(model.seats[3].label, "40");
  EXPECT_EQ(widgets_of(root).player_host_label[3]->text(), "40");
  // The account controls land in the same button map as the play button, under login and save.
  tarnwick::shell::AccountControls controls;
  controls.login_caption = "Log out";
  controls.save_enabled = false;
  root->set_account_controls(controls);
  EXPECT_EQ(model.buttons.at(TableButton::login).caption, "Log out");
  EXPECT_EQ(model.buttons.at(TableButton::save).enabled, false);
  EXPECT_FALSE(widgets_of(root).save_button->isEnabled());
  root->clear_host_label();
  EXPECT_EQ(model.buttons.at(TableButton::play).enabled, false);
  EXPECT_EQ(model.calling_enabled[2], false);
  EXPECT_TRUE(model.seats[3].label.empty());
  EXPECT_TRUE(widgets_of(root).player_host_label[3]->text().isEmpty());
}

TEST_F(TableViewsTest, TheRoundsResetOfTheTableEndsItsAutoPlay) {
  tarnwick::shell::app_state().round.with([](RoundState& r) { r.is_auto_play = true; });
  // The view gets the round state as an argument; that is how its reset can reach is_auto_play,
  // which root's own clear_host_label() leaves alone.
  tarnwick::table::TableRoundView view(*root, tarnwick::shell::app_state().round,
                                       [] { return std::uint64_t{0}; }, {}, {});
  view.clear_host_label(0.1, false);
  EXPECT_TRUE(round().is_auto_play) << "at its delay";
  // The reset is due at 0.1 s, so 0.15 s passes it; settle() then lets the queued work run before
  // the flag and caption are read.
  clock.advance(0.15);
  settle();
  EXPECT_FALSE(round().is_auto_play);
  EXPECT_EQ(widgets_of(root).auto_play_button->text().toStdString(), text("auto_button_text"));
}

// A table reads the state it was built with (its round, settings and texts), never the process's.
TEST_F(TableViewsTest, ATableReadsTheStateItWasBuiltWithNotTheProcesss) {
  // The two states are made to differ in nickname, "Lan" here against "Mei" for the process, so a
  // read from the wrong one shows. Being declared before the screen, this one also outlives it,
  // which the pointer in the context needs.
  tarnwick::shell::AppState mine;
  mine.settings.with([](tarnwick::shell::Settings& s) {
    s.sound_effect_on = false;
    s.params.set_nickname("Lan");
  });
  mine.round.with([](RoundState& r) { r.is_auto_play = true; });
  tarnwick::shell::app_state().settings.with(
      [](tarnwick::shell::Settings& s) { s.params.set_nickname("Mei"); });
  tarnwick::screens::ScreenContext ctx = screens_test::screen_context_for({1280, 720});
  // Must be set before the screen is constructed from the context, as the table takes its state
  // from there.
  ctx.state = &mine;
  ctx.card_pictures = &pictures;
  tarnwick::screens::SinglePlayerScreen own(ctx);
  GameScreen& table = *own.root;
  int sounds = 0;
  tarnwick::table::TableHooks hooks;
  // Counts the sounds that get through; a count of 0 then means that the table held the sound
  // back, not that no player was there.
  hooks.play_sound = [&sounds](tarnwick::shell::SoundSlot) { ++sounds; };
  table.set_hooks(hooks);

  table.play_sound(tarnwick::shell::SoundSlot::sound_call);
  settle();
  EXPECT_EQ(sounds, 0) << "its own settings have the effects off";
  table.update_player_local_display(PlayerNo(2));
  EXPECT_EQ(widgets_of(&table).player_name_label[2]->text().toStdString(), "Lan");
  tarnwick::table::TableRoundView view(table, mine.round, [] { return std::uint64_t{0}; }, {}, {});
  view.clear_host_label(0, false);
  settle();
  EXPECT_FALSE(mine.round.get().is_auto_play);
  // The reset above has turned the flag off, so one toggle must turn it on in this table's round.
  // The button may be null.
  tarnwick::table::auto_play_toggle(table, nullptr);
  EXPECT_TRUE(mine.round.get().is_auto_play);
  EXPECT_FALSE(round().is_auto_play) << "the process's round is not the table's";
}

// The views draw what they are given, whatever the round's shared state says meanwhile.
TEST_F(TableViewsTest, TheViewsDrawTheValuesTheyAreGivenNotTheRoundsState) {
  // Suit, host and bottom all differ from the values passed below: spades against hearts, seat 1
  // against 3, two cards against three.
  tarnwick::shell::app_state().round.with([](RoundState& r) {
    r.trump_suit = "♠";
    r.host_player = 1;
    r.bottom_cards = cards("3D 4D");
  });
  // Hearts, spades, hearts: the picture must change and then come back. Had the round's spades
  // been used, all three calls would give the same picture.
  root->update_trump_display(false, true, std::nullopt, "♥");
  const QString hearts = widgets_of(root).trump_img->source();
  root->update_trump_display(false, true, std::nullopt, "♠");
  EXPECT_NE(widgets_of(root).trump_img->source(), hearts);
  root->update_trump_display(false, true, std::nullopt, "♥");
  EXPECT_EQ(widgets_of(root).trump_img->source(), hearts);
  EXPECT_EQ(root->model().trump_suit, "♥");

  root->update_host_label(PlayerNo(3));
  EXPECT_EQ(widgets_of(root).player_host_label[3]->text().toStdString(), text("player_host_text"));
  EXPECT_TRUE(widgets_of(root).player_host_label[1]->text().isEmpty());

  set_bottom("5C 6C 7C");
  show_bottom(2);
  ASSERT_EQ(card_layer_of(root)->bottom().size(), 3u);
  EXPECT_EQ(notation({card_layer_of(root)->bottom()[0].card}), "5C");
  EXPECT_EQ(root->model().bottom, cards("5C 6C 7C"));
  // A resize draws the model's bottom again.
  root->draw_bottom();
  EXPECT_EQ(card_layer_of(root)->bottom().size(), 3u);
  root->clear_bottom_area();
  EXPECT_EQ(root->model().show_bottom, 0);
}

// Both flights last 0.4 s. At 0.2 s they are still up; the next 0.25 s brings the clock to 0.45 s
// and both are gone. The path is checked before the clock moves, while the flight still exists.
TEST_F(TableViewsTest, AFlyingCardBackIsGoneOnceItHasLanded) {
  root->animate_pickup_bottom(PlayerNo(0));
  root->animate_assign_bottom(PlayerNo(2));
  ASSERT_EQ(card_layer_of(root)->flights_in_air(), 2u);
  const auto& down = card_layer_of(root)->flights()[0];
  EXPECT_DOUBLE_EQ(down.from.x(), down.to.x()) << "to the user: straight down";
  EXPECT_DOUBLE_EQ(down.to.y(), widgets_of(root).bottom_bar->height());
  EXPECT_DOUBLE_EQ(down.duration, 0.4);
  clock.advance(0.2);
  EXPECT_EQ(card_layer_of(root)->flights_in_air(), 2u);
  clock.advance(0.25);
  EXPECT_EQ(card_layer_of(root)->flights_in_air(), 0u);
  root->animate_pickup_bottom(PlayerNo(9));
  EXPECT_EQ(card_layer_of(root)->flights_in_air(), 0u) << "no seat 9 to fly to";
}

TEST_F(TableViewsTest, TheScreenSwitchResetsTheRoundFirstAndLandsTheCardsInFlight) {
  // Collects the hook calls in order; the reset has to come before the new screen is shown.
  std::vector<std::string> steps;
  tarnwick::table::TableHooks hooks;
  // Calls its continuation at once, so the steps can be compared straight after screen_switch()
  // with no settling between.
  hooks.clear_game_state = [&](std::function<void()> then) {
    steps.push_back("reset");
    then();
  };
  // Returns this same table as the one to go on with, which is why the checks below can keep
  // reading root.
  hooks.show_table_screen = [&](bool multi) {
    steps.push_back(multi ? "multi" : "single");
    return root;
  };
  root->set_hooks(std::move(hooks));
  // A card in flight, a played trick and a bottom back are laid out first, so that each kind of
  // leftover has something to remove.
  root->animate_pickup_bottom(PlayerNo(1));
  root->update_trick_display({{1, cards("AS")}}, PlayerNo(1));
  settle();
  show_bottom(1);
  root->screen_switch(true);
  EXPECT_EQ(steps, (std::vector<std::string>{"reset", "multi"}));
  EXPECT_EQ(card_layer_of(root)->flights_in_air(), 0u);
  EXPECT_TRUE(card_layer_of(root)->trick(1).empty());
  EXPECT_EQ(message(), "Waiting for friends to join ...");
  // The round's flag is reset at once while the drawn back stays for another 0.1 s, so the two
  // disagree for that time.
  EXPECT_EQ(round().is_showing_bottom, 0);
  EXPECT_EQ(card_layer_of(root)->bottom().size(), 1u);
  clock.advance(0.15);
  EXPECT_TRUE(card_layer_of(root)->bottom().empty()) << "the bottom area 0.1 s later";
}

// Turning auto-play on swaps the caption to the manual text and disables the history button; the
// second toggle must restore both.
TEST_F(TableViewsTest, AutoPlayFlipsTwiceBackAndTheHistoryFollowsIt) {
  tarnwick::table::auto_play_toggle(*root, widgets_of(root).auto_play_button);
  EXPECT_TRUE(round().is_auto_play);
  EXPECT_EQ(widgets_of(root).auto_play_button->text().toStdString(), text("manual_button_text"));
  EXPECT_FALSE(widgets_of(root).history_button->isEnabled());
  tarnwick::table::auto_play_toggle(*root, widgets_of(root).auto_play_button);
  EXPECT_FALSE(round().is_auto_play);
  EXPECT_EQ(widgets_of(root).auto_play_button->text().toStdString(), text("auto_button_text"));
  EXPECT_TRUE(widgets_of(root).history_button->isEnabled());
}

TEST_F(TableViewsTest, TheHistoryPopupOffersTheFinishedTricksAndSendsTheRequest) {
  auto& app = tarnwick::shell::app_state();
  app.game.with([](tarnwick::shell::GameParams& g) { g.tunables.NUM_TRICKS_TO_SHOW = 20; });
  const rulewright::Trick t = {
      {0, cards("AS")}, {1, cards("3S")}, {2, cards("4S")}, {3, cards("6S")}};
  // Seven finished tricks under a limit of 20: the number played is the tighter bound, so the
  // choices end at 7, which is also preselected.
  app.round.with([&](RoundState& r) { r.trick_history.assign(7, t); });
  widgetry::Popup* popup = tarnwick::table::show_trick_history(*root);
  auto* spinner = popup->findChild<widgetry::StyledSpinner*>("num_tricks_spinner");
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->values(), (QStringList{"1", "4", "7"}));
  EXPECT_EQ(spinner->text(), "7");
  // Picks a value other than the preselected 7, so the 4 found afterwards can only come from this
  // choice.
  spinner->set_text("4");
  auto* confirm = popup->findChild<widgetry::RoundedButton*>("trick_history_confirm");
  QTest::mouseClick(confirm, Qt::LeftButton);
  settle();
  EXPECT_TRUE(human->ready_to_show_trick_history.is_set()) << "the running round serves it";
  EXPECT_EQ(app.game.get().tunables.num_tricks_chosen, 4);

  // With a limit of 0 the popup carries a text in place of the spinner, though seven tricks are
  // still in the history.
  app.game.with([](tarnwick::shell::GameParams& g) { g.tunables.NUM_TRICKS_TO_SHOW = 0; });
  popup = tarnwick::table::show_trick_history(*root);
  const auto labels = popup->findChildren<widgetry::Label*>();
  bool sign_in = false;
  for (auto* l : labels) sign_in |= l->text() == "Please activate your account then logging in.";
  EXPECT_TRUE(sign_in);
  EXPECT_EQ(popup->findChild<widgetry::StyledSpinner*>("num_tricks_spinner"), nullptr);
}

TEST_F(TableViewsTest, AReplayAfterTheRoundRunsOnItsOwnThreadUntilANewOneStopsIt) {
  const rulewright::Trick t = {
      {0, cards("AS")}, {1, cards("3S")}, {2, cards("4S")}, {3, cards("6S")}};
  // Three tricks give the first replay enough to show that it is still running when the next line
  // looks.
  root->trick_replay().start(*root, {t, t, t});
  ASSERT_TRUE(root->trick_replay().running());
  root->trick_replay().start(*root, {t});  // a second replay ends the first
  // The running state is read straight after, with no settling, so stop() must have taken effect
  // by the time it returns.
  root->trick_replay().stop();
  EXPECT_FALSE(root->trick_replay().running());
}

// The scenes are staged one after another on the same table, so each must replace what the one
// before left. A name that is not known gives false.
TEST_F(TableViewsTest, EachStagedSceneShowsItsMomentOfTheRound) {
  ASSERT_TRUE(tarnwick::table::stage_table_scene(*root, "deal"));
  settle();
  EXPECT_EQ(hand_fan_of(root)->hand().size(), 9u);
  EXPECT_EQ(card_layer_of(root)->flights_in_air(), 3u);
  ASSERT_TRUE(tarnwick::table::stage_table_scene(*root, "selection"));
  settle();
  EXPECT_EQ(hand_fan_of(root)->hand().size(), 33u);
  EXPECT_EQ(raised_count(), 3);
  EXPECT_TRUE(widgets_of(root).play_button->isEnabled());
  ASSERT_TRUE(tarnwick::table::stage_table_scene(*root, "trick"));
  settle();
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(card_layer_of(root)->trick(seat).size(), 1u);
  EXPECT_FALSE(tarnwick::table::stage_table_scene(*root, "lobby"));
}

TEST_F(TableViewsTest, ASeatShowsTheUsersDefaultsAndAnUnknownTitleLevelTheFirstTitle) {
  tarnwick::shell::app_state().settings.with([](tarnwick::shell::Settings& s) {
    s.params.set_nickname("Mei");
    // Without a picture of its own a seat takes the file at its own index: seat 2 gets the third
    // entry, avatar_03.png.
    s.avatar_files = {"avatar_01.png", "avatar_02.png", "avatar_03.png", "avatar_04.png"};
  });
  root->update_player_local_display(PlayerNo(2));
  EXPECT_EQ(widgets_of(root).player_name_label[2]->text(), "Mei");
  EXPECT_TRUE(widgets_of(root).player_img[2]->source().endsWith("avatar_03.png"));
  root->update_player_local_display(PlayerNo(1), "Bo", "../../etc/passwd", 99);
  EXPECT_EQ(widgets_of(root).player_name_label[1]->text(), "Bo");
  EXPECT_FALSE(widgets_of(root).player_img[1]->source().contains("passwd"))
      << "no path from the server";
  // Seats 4 and -1 lie just outside 0 to 3. Both calls must be ignored, and the loop makes sure
  // the name did not land on another seat.
  root->update_player_local_display(PlayerNo(4), "Nobody");
  root->update_player_local_display(PlayerNo(-1), "Nobody");
  for (auto* l : widgets_of(root).player_name_label) EXPECT_NE(l->text(), "Nobody");
}

TEST_F(TableViewsTest, ASaveWithoutASnapshotDoesNothingAndWithoutTheServerSaysSo) {
  std::vector<QString> notices;
  tarnwick::table::TableHooks hooks;
  hooks.open_warning_popup = [&](const QString& title, const QString&) {
    notices.push_back(title);
  };
  root->set_hooks(hooks);
  // Must stay false: with no snapshot in the round the save ends without calling back, so a caller
  // cannot count on an answer.
  bool done = false;
  tarnwick::table::save_game_state_local(*root, [&](tarnwick::table::SaveOutcome) { done = true; });
  settle();
  EXPECT_FALSE(done);
  auto& app = tarnwick::shell::app_state();
  app.round.with([](RoundState& r) {
    r.game_state = std::make_shared<const nlohmann::ordered_json>(
        nlohmann::ordered_json{{"game_state_id", "g1"}});
  });
  // The application's save, as it answers without a connection.
  hooks.save_game = [](auto, auto, std::function<void(tarnwick::table::SaveOutcome)> tell) {
    // Answers through the scheduler, after save_game has returned, and so copies the callback into
    // the inner lambda, since the outer call's parameter is gone by then.
    uiclock::schedule_once([tell] { tell(tarnwick::table::SaveOutcome::no_connection); }, 0.0);
    return true;
  };
  root->set_hooks(hooks);
  std::optional<tarnwick::table::SaveOutcome> outcome;
  tarnwick::table::save_game_state_local(*root,
                                         [&](tarnwick::table::SaveOutcome o) { outcome = o; });
  // Waits for the answer in 2 ms steps, at most 500 of them or about a second, so a lost answer
  // fails the check below instead of hanging the test.
  for (int i = 0; i < 500 && !outcome; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    settle();
  }
  ASSERT_EQ(outcome, tarnwick::table::SaveOutcome::no_connection);
  clock.advance(0.15);
  // One notice in all: the save without a snapshot opened none, and this one opens a single popup.
  EXPECT_EQ(notices, (std::vector<QString>{"No Network Connection"}));
}

TEST(SaveRecordTest, TheScoreIsCappedAndAnEmptyIdIsLeftOut) {
  using tarnwick::table::save_record;
  // Totals above 200 are cut to 200, so 230 becomes 200, while 75 passes unchanged.
  EXPECT_EQ(save_record({{"game_state_id", "g7"}}, 230).game_state_total_score, 200);
  EXPECT_EQ(save_record({{"game_state_id", "g7"}}, 75).game_state_total_score, 75);
  EXPECT_EQ(save_record({{"game_state_id", "g7"}}, 75).game_state_id, "g7");
  EXPECT_EQ(save_record({{"game_state_id", ""}}, 75).game_state_id, std::nullopt);
  // An object with no fields is accepted too, and load_count then starts at 0.
  EXPECT_EQ(save_record(nlohmann::ordered_json::object(), 75).load_count, 0);
}

}  // namespace

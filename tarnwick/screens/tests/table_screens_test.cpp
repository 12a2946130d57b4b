/*
 * Builds the single-player and the multiplayer table at fixed window sizes and checks their widget
 * tree, geometry, start states, captions and button handlers. Most tests fill a context, let
 * show() build and lay out the screen, and then read the widgets through widgets_of or by object
 * name. The expected trees are plain rows which expect_tree compares with the live widgets. Taps
 * are real mouse events, and the time between them moves by the fixture's clock. A second show()
 * in one test discards the first screen, so references into it end there.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnwick/game/human_player.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/screens/table_screens.h>
#include <tarnwick/screens/tests/screen_test_context.h>
#include <tarnwick/shell/window_resize.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/table_scenes.h>
#include <tarnwick/table/tests/game_screen_access.h>
#include <testsupport/clock/virtual_clock.h>
#include <testsupport/gui_app.h>
#include <testsupport/shots/layout_check.h>
#include <widgetry/button_base.h>
#include <widgetry/metrics.h>

#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>

#include <tarnwick/screens/tests/table_screens_fixture.h>

// One fixture for both files: gtest keeps a suite to one fixture class.
using namespace tarnwick::screens::table_screens_testing;  // NOLINT

namespace {

// Spells an absent size hint in the rows below. Absent is an expectation of its own there, not a
// value left unchecked.
std::optional<double> none() { return std::nullopt; }

// Once built, the widgets are the root's alone: code outside the table cannot name them (tests
// go through widgets_of), while the check itself does see a widget where one is public.
template <class T>
constexpr bool names_play_button = requires(T& t) {
  t.play_button;
};
template <class T>
constexpr bool names_hand_fan = requires(T& t) {
  t.hand_fan;
};
// A member that cannot be reached makes the requires expression false instead of stopping the
// compiler, so this line breaks the build as soon as either widget becomes public in GameScreen.
static_assert(!names_play_button<GameScreen> && !names_hand_fan<GameScreen>);
// The counter-check: with a misspelt or renamed play_button the assertion above would hold for the
// wrong reason, but this one would fail.
static_assert(names_play_button<tarnwick::table::TableWidgets>);

// id, parent id, place among the parent's children, size hint, position hint.
struct Placed {
  const char* id;
  const char* parent;
  // The place in the parent's managed children, not among Qt's children. -1 stands for a child the
  // parent holds but does not manage, as with deck_img in bottom_card_box.
  int index;
  std::optional<double> sx, sy;
  // Compared as a whole, so an empty value demands that the widget has no position hint at all.
  PosHint pos;
};

const PosHint CENTER = widgetry::CENTERED;

// Rows may be left out: player1_info_box, for one, is checked only by its child 3. A widget added
// in the middle of a container shifts the index of those after it, and their rows must follow. The
// regions meet by their hints: table_layout ends at 0.4 + 0.45 = 0.85, where top_bar begins with 1
// - 0.15.
const std::vector<Placed> SINGLE_PLAYER_TREE = {
    {"top_bar", "root", 0, 1.0, 0.15, PosHint().with_top(1)},
    {"player2_trick_box", "root", 1, 0.3, 0.16, PosHint().with_center_x(0.5).with_y(0.9)},
    {"table_layout", "root", 2, 1.0, 0.45, PosHint().with_x(0).with_y(0.4)},
    {"player0_trick_box", "root", 3, 0.3, 0.16, PosHint().with_center_x(0.5).with_center_y(0.35)},
    {"message_bar", "root", 4, 1.0, none(), PosHint().with_center_x(0.5).with_y(0.295)},
    {"calling_layout", "root", 5, 0.6, 0.06, PosHint().with_center_x(0.5).with_y(0.25)},
    {"bottom_bar", "root", 6, 1.0, 0.2, PosHint().with_center_x(0.5).with_center_y(0.1)},
    // The top bar, left to right.
    {"help_box", "top_bar", 0, 0.08, 1.0, {}},
    {"called_box", "top_bar", 1, 0.06, 1.0, {}},
    {"trump_box", "top_bar", 2, 0.06, 1.0, {}},
    {"score_box", "top_bar", 3, 0.06, 1.0, {}},
    {"top_bar_spacer_1", "top_bar", 4, 0.22, 1.0, {}},
    {"player2_box", "top_bar", 5, 0.2, 1.0, CENTER},
    {"top_bar_spacer_2", "top_bar", 6, none(), 1.0, {}},
    {"new_box", "top_bar", 7, 0.075, 1.0, {}},
    {"save_box", "top_bar", 8, 0.075, 1.0, {}},
    {"history_box", "top_bar", 9, 0.1, 1.0, {}},
    {"login_box", "top_bar", 10, 0.1, 1.0, {}},
    {"help_button", "help_box", 0, 1.0, 0.45, CENTER},
    {"friend_button", "help_box", 1, 1.0, 0.45, CENTER},
    {"called_label", "called_box", 0, 1.0, 0.5, CENTER},
    {"called_img", "called_box", 1, 1.0, 0.5, CENTER},
    {"trump_label", "trump_box", 0, 1.0, 0.5, CENTER},
    {"trump_img", "trump_box", 1, 1.0, 0.5, CENTER},
    {"score_label", "score_box", 0, 1.0, 0.5, CENTER},
    {"score_label_2", "score_box", 1, 1.0, 0.5, CENTER},
    {"new_button", "new_box", 0, 1.0, 0.45, CENTER},
    {"load_button", "new_box", 1, 1.0, 0.45, CENTER},
    {"save_button", "save_box", 0, 1.0, 0.45, CENTER},
    {"settings_button", "save_box", 1, 1.0, 0.45, CENTER},
    {"history_button", "history_box", 0, 1.0, 0.45, CENTER},
    {"language_button", "history_box", 1, 1.0, 0.45, CENTER},
    {"login_button", "login_box", 0, 1.0, 0.45, CENTER},
    {"dashboard_button", "login_box", 1, 1.0, 0.45, CENTER},
    // Seats: the panel, its avatar and its column of lines.
    {"player2_img", "player2_box", 0, 0.5, 1.0, {}},
    {"player2_info_box", "player2_box", 1, 0.5, 0.8, CENTER},
    {"player2_infor_box_spacer1", "player2_info_box", 0, 1.0, 0.05, {}},
    {"player2_nickname_label", "player2_info_box", 1, 1.0, 0.3, CENTER},
    {"player2_title_label", "player2_info_box", 2, 1.0, 0.3, CENTER},
    {"player2_host_label", "player2_info_box", 3, 1.0, 0.3, CENTER},
    {"player2_infor_box_spacer2", "player2_info_box", 4, 1.0, 0.05, {}},
    // The middle row.
    {"table_layout_spacer_1", "table_layout", 0, 0.02, 1.0, {}},
    {"player3_box", "table_layout", 1, 0.2, 0.8, CENTER},
    {"player3_trick_box", "table_layout", 2, 0.1, 1.0, CENTER},
    {"bottom_card_box", "table_layout", 3, 0.3, 1.0, CENTER},
    {"player1_trick_box", "table_layout", 4, 0.1, 1.0, CENTER},
    {"player1_box", "table_layout", 5, 0.22, 0.8, CENTER},
    {"table_layout_spacer_2", "table_layout", 6, 0.05, 1.0, {}},
    {"player3_info_box", "player3_box", 0, 0.5, 0.3, CENTER},
    {"player3_img", "player3_box", 1, 0.5, 1.0, {}},
    {"player3_nickname_label", "player3_info_box", 1, 1.0, 0.3,
     PosHint().with_center_x(0.4).with_center_y(0.5)},
    {"player1_img", "player1_box", 0, 0.5, 1.0, {}},
    {"player1_info_box", "player1_box", 1, 0.5, 0.3, CENTER},
    {"player1_host_label", "player1_info_box", 3, 1.0, 0.3,
     PosHint().with_center_x(0.6).with_center_y(0.5)},
    {"deck_img", "bottom_card_box", -1, none(), none(), {}},
    // The message bar.
    {"message_bar_spacer_1", "message_bar", 0, 0.3, 1.0, PosHint().with_center_x(0.5).with_y(0.5)},
    {"message_label", "message_bar", 1, 0.4, 1.0, PosHint().with_center_x(0.5).with_y(0.5)},
    {"message_bar_spacer_2", "message_bar", 2, 0.3, 1.0, PosHint().with_center_x(0.5).with_y(0.5)},
    // The calling column: ♠ ♥ ♣ ♦ BJ RJ, then the actions.
    {"calling_button_0", "calling_layout", 0, 0.06, 1.0, {}},
    {"calling_button_5", "calling_layout", 5, 0.06, 1.0, {}},
    {"reselect_button", "calling_layout", 6, 0.2, 1.0, CENTER},
    {"assign_button", "calling_layout", 7, 0.2, 1.0, CENTER},
    {"play_button", "calling_layout", 8, 0.2, 1.0, CENTER},
    {"auto_play_button", "calling_layout", 9, 0.25, 1.0, CENTER},
    // The bottom bar: the hand, a spacer, the own seat; its fourth column stays empty.
    {"hand_layout", "bottom_bar", 0, 0.75, 1.0, CENTER},
    {"bottom_bar_spacer", "bottom_bar", 1, 0.35, 1.0, {}},
    {"player0_box", "bottom_bar", 2, 0.25, 1.0, CENTER},
    {"player0_img", "player0_box", 0, 0.5, 1.0, {}},
    {"player0_info_box", "player0_box", 1, 0.5, 0.8, CENTER},
};

// Two negative results keep the failures apart: -2 when the parent is no Container (or there is
// none), -1 when it is a Container that does not manage w. A row that expects -1 therefore still
// proves the kind of parent.
int managed_index(QWidget* w) {
  auto* parent = dynamic_cast<widgetry::Container*>(w->parentWidget());
  if (parent == nullptr) return -2;
  const auto kids = parent->managed_children();
  const auto it = std::find(kids.begin(), kids.end(), w);
  return it == kids.end() ? -1 : static_cast<int>(it - kids.begin());
}

// Looks each id up at any depth below host and then compares the parent's name, so a widget that
// has moved to another box is found and reported. Ids must be unique under host, because findChild
// yields a single match.
void expect_tree(QWidget* host, const std::vector<Placed>& tree) {
  for (const auto& p : tree) {
    auto* w = host->findChild<QWidget*>(QString::fromLatin1(p.id));
    // A failed ASSERT leaves only this function: the later rows go unchecked, but the calling test
    // runs on. The other checks are EXPECTs, so one row can report several differences.
    ASSERT_NE(w, nullptr) << p.id;
    EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(p.parent)) << p.id;
    EXPECT_EQ(managed_index(w), p.index) << p.id;
    const widgetry::Hints h = widgetry::hints_of(w);
    // Presence is compared apart from the value. With value_or(-1) alone, an absent hint and a
    // hint of -1 would look the same.
    EXPECT_EQ(h.size.x.has_value(), p.sx.has_value()) << p.id;
    EXPECT_EQ(h.size.y.has_value(), p.sy.has_value()) << p.id;
    EXPECT_NEAR(h.size.x.value_or(-1), p.sx.value_or(-1), 1e-9) << p.id;
    EXPECT_NEAR(h.size.y.value_or(-1), p.sy.value_or(-1), 1e-9) << p.id;
    EXPECT_EQ(h.pos, p.pos) << p.id;
  }
}

// The rows find widgets that are missing or misplaced; the child counts after them find extra
// ones, which no row would notice.
TEST_F(TableScreensTest, EveryNamedWidgetOfTheSinglePlayerTableHasItsPlace) {
  auto* screen = show<SinglePlayerScreen>(context({1280, 720}));
  expect_tree(host.get(), SINGLE_PLAYER_TREE);
  EXPECT_EQ(screen->name(), QStringLiteral("single_player"));
  EXPECT_EQ(screen->root->managed_children().size(), 7u) << "exactly the seven regions";
  EXPECT_EQ(widgets_of(screen->root).top_bar->managed_children().size(), 11u);
  EXPECT_EQ(widgets_of(screen->root).calling_layout->managed_children().size(), 10u);
  EXPECT_EQ(widgets_of(screen->root).bottom_bar->managed_children().size(), 3u);
  // Four columns for three children: the last column is meant to stay empty, so the count of
  // children cannot stand in for this check.
  EXPECT_EQ(widgets_of(screen->root).bottom_bar->cols(), 4);
}

TEST_F(TableScreensTest, TheMultiplayerTableHasItsTableCommandsAndNoMenu) {
  auto* screen = show<MultiPlayerScreen>(context({1280, 720}));
  // Without help_box, the called, trump and score boxes take places 0 to 2, so top_bar_spacer_1
  // stands at 3 here and at 4 on the single-player table.
  expect_tree(host.get(), {
                              {"called_box", "top_bar", 0, 0.06, 1.0, {}},
                              {"top_bar_spacer_1", "top_bar", 3, 0.25, 1.0, {}},
                              {"player2_box", "top_bar", 4, 0.2, 1.0, CENTER},
                              {"top_bar_spacer_2", "top_bar", 5, none(), 1.0, {}},
                              {"start_box", "top_bar", 6, 0.075, 1.0, {}},
                              {"chat_box", "top_bar", 7, 0.1, 1.0, {}},
                              {"leave_box", "top_bar", 8, 0.1, 1.0, {}},
                              {"start_button", "start_box", 0, 1.0, 0.45, CENTER},
                              {"start_label", "start_box", 1, 1.0, 0.45, {}},
                              {"chat_button", "chat_box", 0, 1.0, 0.45, CENTER},
                              {"leave_label", "leave_box", 1, 1.0, 0.45, {}},
                              {"play_button", "calling_layout", 8, 0.2, 1.0, CENTER},
                          });
  GameScreen& root = *screen->root;
  EXPECT_EQ(widgets_of(root).top_bar->managed_children().size(), 9u);
  // One fewer than the ten of the single-player table, as auto_play_button is not built.
  EXPECT_EQ(widgets_of(root).calling_layout->managed_children().size(), 9u);
  for (const char* absent : {"help_button", "new_button", "login_button", "auto_play_button"})
    EXPECT_EQ(host->findChild<QWidget*>(QString::fromLatin1(absent)), nullptr) << absent;
  // Both tables share one set of widget fields, and those a table does not build stay null. Code
  // that serves both tables has to test such a field before using it.
  EXPECT_EQ(widgets_of(root).auto_play_button, nullptr);
  EXPECT_TRUE(widgets_of(root).start_button->isEnabled());
  EXPECT_TRUE(widgets_of(root).chat_button->isEnabled());
  EXPECT_TRUE(widgets_of(root).leave_button->isEnabled());
  // The comparison is between pointers and in order, so moving a caption within the list fails the
  // test just as leaving one out does.
  const std::vector<widgetry::Label*> expected = {
      widgets_of(root).called_label,  widgets_of(root).trump_label,
      widgets_of(root).score_label,   widgets_of(root).start_button,
      widgets_of(root).leave_button,  widgets_of(root).reselect_button,
      widgets_of(root).assign_button, widgets_of(root).play_button};
  EXPECT_EQ(widgets_of(root).translatable_widgets, expected)
      << "the chat button is not in the list";
}

// The seven regions by the Part's fractions of the window, at a desktop and a phone size.
TEST_F(TableScreensTest, TheRegionsLieWhereThePartsPutThemAtTwoWindowSizes) {
  // Corners are the lower left ones with y upwards, as frac() gives them. They follow from the
  // tree's hints: player0_trick_box is centred at 0.35 and 0.16 high, so it starts at 0.35 - 0.08
  // = 0.27. The message bar is not among them because its height is in pixels, not a share of the
  // window.
  struct Region {
    const char* id;
    double x, y, w, h;
  };
  const Region regions[] = {
      {"top_bar", 0, 0.85, 1, 0.15},
      {"player2_trick_box", 0.35, 0.9, 0.3, 0.16},
      {"table_layout", 0, 0.4, 1, 0.45},
      {"player0_trick_box", 0.35, 0.27, 0.3, 0.16},
      {"calling_layout", 0.2, 0.25, 0.6, 0.06},
      {"bottom_bar", 0, 0, 1, 0.2},
  };
  // The same two sides in both orientations: a width taken from the height, or the reverse, would
  // pass in a square window but fails here.
  for (const QSize window : {QSize(1280, 720), QSize(720, 1280)}) {
    SCOPED_TRACE(testing::Message() << window.width() << "x" << window.height());
    show<SinglePlayerScreen>(context(window));
    // One and a half pixels as a fraction of each side, about 0.0012 of 1280 and 0.0021 of 720. It
    // leaves room for rounding to whole pixels.
    const double px_x = 1.5 / window.width(), px_y = 1.5 / window.height();
    for (const auto& r : regions) {
      const Frac f = frac(r.id);
      EXPECT_NEAR(f.x, r.x, px_x) << r.id;
      EXPECT_NEAR(f.y, r.y, px_y) << r.id;
      EXPECT_NEAR(f.w, r.w, px_x) << r.id;
      EXPECT_NEAR(f.h, r.h, px_y) << r.id;
    }
    // The message bar keeps the toolkit's default height from 0.295 of the window upwards.
    const Frac bar = frac("message_bar");
    EXPECT_NEAR(bar.y, 0.295, px_y);
    // Multiplied back into pixels, because this height must be the same in both windows: 100 of
    // 720 and 100 of 1280 are different fractions.
    EXPECT_NEAR(bar.h * window.height(), 100, 1);
    // The card back: right edge on the vertical centre line, lower edge 0.32 card heights above
    // the horizontal one.
    const Frac deck = frac("deck_img");
    const double card_height = tarnwick::table::table_sizes().card_height;
    EXPECT_NEAR((deck.x + deck.w) * window.width(), window.width() / 2.0, 1.5);
    EXPECT_NEAR(deck.y * window.height(), window.height() / 2.0 + 0.32 * card_height, 1.5);
    EXPECT_NEAR(deck.w * window.width(), 0.8 * tarnwick::table::table_sizes().card_width, 1);
    // Grids and command boxes keep a gap of a hundredth of the smaller side.
    auto* help_box = dynamic_cast<widgetry::BoxLayout*>(id("help_box"));
    ASSERT_NE(help_box, nullptr);
    // 0.01 * 720; the smaller side is 720 in both orientations, so one number serves both rounds.
    EXPECT_DOUBLE_EQ(help_box->spacing(), 7.2);
    // Left to right in the middle row; the bottom pile takes the middle cell.
    EXPECT_LT(frac("player3_box").x, frac("player3_trick_box").x);
    EXPECT_LT(frac("player3_trick_box").x, frac("bottom_card_box").x);
    EXPECT_LT(frac("bottom_card_box").x, frac("player1_trick_box").x);
    EXPECT_LT(frac("player1_trick_box").x, frac("player1_box").x);
  }
}

TEST_F(TableScreensTest, ALaterResizeKeepsTheGapsButNotTheirWindow) {
  auto* screen = show<SinglePlayerScreen>(context({800, 600}));
  host->resize(1600, 1200);
  // Still 0.01 * 600 from the window the screen was built for. A gap worked out anew for 1600x1200
  // would be 12.
  EXPECT_DOUBLE_EQ(widgets_of(screen->root).help_box->spacing(), 6.0);
  EXPECT_NEAR(frac("top_bar").h, 0.15, 1e-3) << "the hints still hold";
}

// The lists are indexed by seat number, and handing the label of one seat to another would show no
// error on screen until names differ. Comparing each entry with the widget of that name catches a
// swap.
TEST_F(TableScreensTest, TheSeatListsHoldTheNamedSeatWidgets) {
  auto* screen = show<SinglePlayerScreen>(context({1280, 720}));
  GameScreen& root = *screen->root;
  for (int n = 0; n < 4; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // Seat 2 with "_img" gives player2_img.
    const auto name = [n](const char* part) {
      return QStringLiteral("player%1%2").arg(n).arg(part);
    };
    EXPECT_EQ(widgets_of(root).player_img[i], host->findChild<QWidget*>(name("_img")));
    EXPECT_EQ(widgets_of(root).player_name_label[i],
              host->findChild<QWidget*>(name("_nickname_label")));
    EXPECT_EQ(widgets_of(root).player_title_label[i],
              host->findChild<QWidget*>(name("_title_label")));
    EXPECT_EQ(widgets_of(root).player_host_label[i],
              host->findChild<QWidget*>(name("_host_label")));
    EXPECT_EQ(widgets_of(root).player_trick_box[i], host->findChild<QWidget*>(name("_trick_box")));
    EXPECT_TRUE(widgets_of(root).player_host_label[i]->text().isEmpty());
  }
  EXPECT_EQ(widgets_of(root).player_name_label[0]->text(), QStringLiteral("Mei"));
  EXPECT_EQ(widgets_of(root).player_name_label[1]->text(), QStringLiteral("Bot 1"));
  EXPECT_EQ(widgets_of(root).player_name_label[3]->text(), QStringLiteral("Bot 3"));
  EXPECT_EQ(widgets_of(root).player_title_label[0]->text(), QStringLiteral("Novice"));
  // A bot's seat has a name but no title, unlike the user's seat 0.
  EXPECT_TRUE(widgets_of(root).player_title_label[2]->text().isEmpty());
  // Text leans towards the avatar: in player3_box the lines come before the picture, in
  // player1_box after it.
  EXPECT_EQ(widgets_of(root).player_name_label[3]->halign(), widgetry::HAlign::right);
  EXPECT_EQ(widgets_of(root).player_name_label[1]->halign(), widgetry::HAlign::left);
  EXPECT_TRUE(widgets_of(root).player_img[3]->fallback_source().endsWith("avatars/avatar_26.png"));
  // These widgets exist from the start but belong to no region. The list's type is written out
  // because the elements are of different widget classes, from which the compiler could not deduce
  // one.
  for (QWidget* records : std::initializer_list<QWidget*>{
           widgets_of(root).level_star, widgets_of(root).title_belt, widgets_of(root).level_up_img,
           widgets_of(root).title_up_img, widgets_of(root).exp_progress_bar,
           widgets_of(root).level_value_label, widgets_of(root).title_value_label,
           widgets_of(root).win_value_label, widgets_of(root).lose_value_label,
           widgets_of(root).best_value_label, widgets_of(root).worst_value_label}) {
    ASSERT_NE(records, nullptr);
    // A widget built but not placed would otherwise be drawn over the table, so it has to start
    // hidden.
    EXPECT_TRUE(records->isHidden()) << records->objectName().toStdString() << " is not placed";
  }
  EXPECT_TRUE(widgets_of(root).title_belt->source().endsWith("title_belt_1.png"));
  // Each axis has its own scale, and the product is cut to whole pixels, not rounded: a scale of
  // 1.205 gives 361.5 and so 361.
  EXPECT_EQ(widgets_of(root).level_up_img->box().size(),
            QSize(static_cast<int>(300 * tarnwick::table::table_sizes().scale_x),
                  static_cast<int>(300 * tarnwick::table::table_sizes().scale_y)));
}

TEST_F(TableScreensTest, AServerValueThatIsNoPlainNameOrLevelShowsTheDefaultPicture) {
  ScreenContext ctx = context({1280, 720});
  // One case for each seat: a path that climbs out of the folder, a whole web address, a plain
  // file name and an empty entry. Only the plain name is used; the other three seats fall back to
  // the picture that belongs to the seat.
  ctx.avatar_files = {"../../secret.png", "https://example.com/a.png", "avatar_05.png", ""};
  // Far beyond the known titles. It is treated like level 0, which gives the first belt and the
  // title Novice, and not like the highest level.
  ctx.current_title_level = 99;
  auto* screen = show<SinglePlayerScreen>(ctx);
  GameScreen& root = *screen->root;
  EXPECT_TRUE(widgets_of(root).player_img[0]->source().endsWith("avatars/avatar_47.png"));
  EXPECT_TRUE(widgets_of(root).player_img[1]->source().endsWith("avatars/avatar_22.png"));
  EXPECT_TRUE(widgets_of(root).player_img[2]->source().endsWith("avatars/avatar_05.png"));
  EXPECT_TRUE(widgets_of(root).player_img[3]->source().endsWith("avatars/avatar_26.png"));
  EXPECT_TRUE(widgets_of(root).title_belt->source().endsWith("title_belt_1.png"));
  EXPECT_EQ(widgets_of(root).player_title_label[0]->text(), QStringLiteral("Novice"));
}

TEST_F(TableScreensTest, TitleLevelThreeShowsTheFourthBeltAndTheFourthTitle) {
  ScreenContext ctx = context({1280, 720});
  // Levels count from 0 but belt files from 1, so level 3 belongs to title_belt_4.png and to the
  // fourth entry of the titles.
  ctx.current_title_level = 3;
  auto* screen = show<SinglePlayerScreen>(ctx);
  EXPECT_TRUE(widgets_of(screen->root).title_belt->source().endsWith("title_belt_4.png"));
  EXPECT_EQ(widgets_of(screen->root).player_title_label[0]->text(), QStringLiteral("Adept"));
}

// Runs both sign-in states through the same checks. Comparing isEnabled() with signed_in covers
// the buttons that follow the sign-in; those checked with a fixed value must not depend on it.
TEST_F(TableScreensTest, StartStatesFollowTheSignIn) {
  for (const bool signed_in : {false, true}) {
    ScreenContext ctx = context({1280, 720});
    ctx.is_logged_in = signed_in;
    GameScreen& root = *show<SinglePlayerScreen>(ctx)->root;
    EXPECT_EQ(widgets_of(root).friend_button->isEnabled(), signed_in);
    EXPECT_EQ(widgets_of(root).load_button->isEnabled(), signed_in);
    EXPECT_EQ(widgets_of(root).dashboard_button->isEnabled(), signed_in);
    // The button stays the same and only its caption changes, so one widget serves for signing in
    // and out.
    EXPECT_EQ(widgets_of(root).login_button->text().toStdString(),
              ctx.text(signed_in ? "logout_button_text" : "login_button_text"));
    // Signing in is not enough for these two: they are disabled in both rounds.
    EXPECT_FALSE(widgets_of(root).save_button->isEnabled());
    EXPECT_FALSE(widgets_of(root).history_button->isEnabled());
    EXPECT_TRUE(widgets_of(root).new_button->isEnabled());
    EXPECT_TRUE(widgets_of(root).help_button->isEnabled());
    // No card can be called or played before a game starts, so tests that tap these buttons have
    // to enable them first.
    for (auto* b : widgets_of(root).calling_buttons) EXPECT_FALSE(b->isEnabled());
    for (auto* b : {widgets_of(root).reselect_button, widgets_of(root).assign_button,
                    widgets_of(root).play_button, widgets_of(root).auto_play_button})
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(widgets_of(root).auto_play_button->text().toStdString(),
              ctx.text("auto_button_text"));
    // Captions take the theme's button colours; the history button keeps its colour stored.
    EXPECT_EQ(widgets_of(root).history_button->text_color(), (widgetry::Rgba{0.9, 0.1, 0.1, 1}));
    EXPECT_EQ(widgets_of(root).called_label->bg_color_value(),
              (widgetry::Rgba{0.45, 0.35, 0.25, 1}));
    EXPECT_TRUE(widgets_of(root).called_img->source().endsWith("empty.png"));
    EXPECT_TRUE(widgets_of(root).score_label_2->text().isEmpty());
  }
}

TEST_F(TableScreensTest, TheSinglePlayerLanguageListHoldsItsSeventeenCaptions) {
  GameScreen& root = *show<SinglePlayerScreen>(context({1280, 720}))->root;
  // The user's own name, the message line and the card pictures are not in this list, which holds
  // captions only. Order counts here too, and a new caption needs its entry in the same place.
  const std::vector<widgetry::Label*> expected = {
      widgets_of(root).called_label,     widgets_of(root).trump_label,
      widgets_of(root).score_label,      widgets_of(root).help_button,
      widgets_of(root).friend_button,    widgets_of(root).new_button,
      widgets_of(root).load_button,      widgets_of(root).save_button,
      widgets_of(root).settings_button,  widgets_of(root).history_button,
      widgets_of(root).language_button,  widgets_of(root).login_button,
      widgets_of(root).dashboard_button, widgets_of(root).reselect_button,
      widgets_of(root).assign_button,    widgets_of(root).play_button,
      widgets_of(root).auto_play_button};
  EXPECT_EQ(widgets_of(root).translatable_widgets, expected);
  // The lambda returns the rank by value, so the comparison works on a copy and not on a reference
  // into the shared state.
  EXPECT_EQ(tarnwick::shell::app_state().round.with([](auto& r) { return r.trump_rank; }), "7")
      << "the shared table state is untouched";
}

TEST_F(TableScreensTest, TheMessageLineStartsWithTheApplicationNoticeElseTheBonus) {
  const struct {
    const char* app;
    const char* bonus;
    const char* shown;
  } cases[] = {{"", "", ""}, {"", "+30 EXP", "+30 EXP"}, {"New version", "+30 EXP", "New version"}};
  for (const auto& c : cases) {
    ScreenContext ctx = context({1280, 720});
    // The context has a single field for the message, so the choice is made here, before the
    // screen is built. *c.app reads the first character, which is the terminator for an empty
    // text: ("", "+30 EXP") takes the bonus, ("New version", "+30 EXP") the notice.
    ctx.first_message = *c.app ? c.app : c.bonus;
    EXPECT_EQ(widgets_of(show<SinglePlayerScreen>(ctx)->root).message_label->text(),
              QString::fromUtf8(c.shown));
  }
}

TEST_F(TableScreensTest, ChineseCaptionsComeFromTheChineseFile) {
  GameScreen& root =
      *show<SinglePlayerScreen>(context({1280, 720}, "locales/language_chn.json"))->root;
  // The button names the language it switches to, so the Chinese table shows the English word.
  EXPECT_EQ(widgets_of(root).language_button->text(), QStringLiteral("English"));
  EXPECT_FALSE(widgets_of(root).new_button->text().isEmpty());
  // An English caption here would mean that the text came from the wrong file; the check for
  // emptiness alone would let it pass.
  EXPECT_NE(widgets_of(root).new_button->text(), QStringLiteral("New"));
}

// A press and release inside the button's box, as a user's tap.
void tap(QWidget* w) {
  // The box is given in the parent's coordinates while mouseClick wants the widget's own. With the
  // box at (110, 40) and the widget at (100, 40), the shifted box starts at (10, 0).
  const QRect box = widgetry::box_geometry_of(w).translated(-w->pos());
  QTest::mouseClick(w, Qt::LeftButton, {}, box.center());
}

// Handlers append to one list, so a single comparison at the end shows which ran, in which order
// and how often.
TEST_F(TableScreensTest, ButtonsCallTheirHandlersOnlyWhileEnabledAndOncePerBurst) {
  std::vector<std::string> calls;
  TableHandlers h;
  // Each handler records something of its arguments, such as the button's name, the suit or the
  // root's name, which shows that the right objects are passed on and not just that a call was
  // made.
  h.start_new_game = [&](QObject* b) { calls.push_back("new " + b->objectName().toStdString()); };
  h.save_game_state_local = [&](GameScreen&, QObject*) { calls.push_back("save"); };
  h.calling_trump = [&](GameScreen&, QObject*, int suit) {
    calls.push_back("call " + std::to_string(suit));
  };
  h.confirm_play = [&](GameScreen& root, QObject*) {
    calls.push_back("play on " + root.objectName().toStdString());
  };
  GameScreen& root = *show<SinglePlayerScreen>(context({1280, 720}), h)->root;
  tap(widgets_of(root).new_button);
  tap(widgets_of(root).save_button);  // disabled at the start
  // Index 2 must arrive in the handler as suit 2, hence "call 2" in the expected list.
  widgets_of(root).calling_buttons[2]->setDisabled(false);
  tap(widgets_of(root).calling_buttons[2]);
  widgets_of(root).play_button->setDisabled(false);
  tap(widgets_of(root).play_button);
  // The presses on the play button come at 0, 0.3 and 0.6 seconds. The second falls within the
  // half second and is dropped; the third runs because the time counts from the last press that
  // was accepted. Counted from the dropped one it would be only 0.3 and be dropped as well.
  clock.advance(0.3);
  tap(widgets_of(root).play_button);  // within the half second: the same burst
  clock.advance(0.3);
  tap(widgets_of(root).play_button);
  tap(widgets_of(root).settings_button);  // no handler yet: nothing happens
  // No "save" appears because that button was disabled when tapped, and the settings tap leaves no
  // entry.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"new new_button", "call 2", "play on root", "play on root"}));
}

// Handlers kept in one place for both tables would be those of the screen built last. Building in
// both orders shows such a mix-up whichever table comes first.
TEST_F(TableScreensTest, TwoTablesBuiltInEitherOrderEachRunTheirOwnHandlers) {
  const ScreenContext ctx = context({1280, 720});
  // Done by hand because show() builds a host for one screen only, and this test needs two screens
  // in the same host.
  size_table_for(ctx.window);
  for (const bool single_first : {true, false}) {
    std::vector<std::string> calls;
    const auto handlers = [&calls](const std::string& who) {
      TableHandlers h;
      // who is captured by value since the handlers outlive the call that made them; calls by
      // reference, so that both tables write to one list.
      h.calling_trump = [&calls, who](GameScreen&, QObject*, int suit) {
        calls.push_back(who + " call " + std::to_string(suit));
      };
      h.confirm_play = [&calls, who](GameScreen&, QObject*) { calls.push_back(who + " play"); };
      return h;
    };
    host = std::make_unique<widgetry::FloatLayout>();
    host->resize(ctx.window);
    SinglePlayerScreen* single = nullptr;
    MultiPlayerScreen* multi = nullptr;
    if (single_first) {
      single = new SinglePlayerScreen(ctx, handlers("single"));
      multi = new MultiPlayerScreen(ctx, handlers("multi"));
    } else {
      multi = new MultiPlayerScreen(ctx, handlers("multi"));
      single = new SinglePlayerScreen(ctx, handlers("single"));
    }
    // The order of adding is the same in both rounds, so only the order of construction varies.
    host->add_widget(single);
    host->add_widget(multi);
    host->show();
    QCoreApplication::processEvents();
    // Both tables hold widgets of the same names, so the buttons are reached through each root; a
    // search by name from the host could return the other table's.
    for (GameScreen* root : {single->root, multi->root}) {
      widgets_of(*root).calling_buttons[1]->setDisabled(false);
      widgets_of(*root).play_button->setDisabled(false);
    }
    // The two screens share the host, so the one not being tapped is hidden, as only one table is
    // in view at a time.
    multi->setVisible(false);
    tap(widgets_of(*single->root).calling_buttons[1]);
    tap(widgets_of(*single->root).play_button);
    multi->setVisible(true);
    single->setVisible(false);
    tap(widgets_of(*multi->root).calling_buttons[1]);
    tap(widgets_of(*multi->root).play_button);
    EXPECT_EQ(calls, (std::vector<std::string>{"single call 1", "single play", "multi call 1",
                                               "multi play"}))
        << (single_first ? "single-player screen built first" : "multiplayer screen built first");
  }
}

TEST_F(TableScreensTest, AResizeUpdateTakesTheNewSizes) {
  auto* screen = show<SinglePlayerScreen>(context({800, 600}));
  // Assigned through the accessor and therefore still in force after this test; show() sizes the
  // table again before it builds a screen. The values differ from those of an 800x600 window, so
  // an update that did nothing would be noticed.
  tarnwick::table::table_sizes() = {2.0, 2.0, 1.0, 25.0, 130.0, 100.0, 30.0, 15.0};
  // The window itself is not resized, so the new fonts and card sizes below can come only from
  // this call.
  screen->root->update_ui(false);
  GameScreen& root = *screen->root;
  // The caption list is used here as a handy way to reach the labels and buttons; the message line
  // and the host labels are not in it and are checked one by one.
  for (auto* w : widgets_of(root).translatable_widgets) EXPECT_EQ(w->font_size(), 25.0);
  EXPECT_EQ(widgets_of(root).message_label->font_size(), 25.0);
  EXPECT_EQ(widgets_of(root).player_host_label[2]->font_size(), 25.0);
  // 130 * 0.8 * 0.8 = 83.2, which becomes 83 whole pixels, and 100 * 0.8 * 0.8 = 64.
  EXPECT_EQ(widgets_of(root).deck_img->box().size(), QSize(83, 64))
      << "card size times 0.8 squared";
}

}  // namespace

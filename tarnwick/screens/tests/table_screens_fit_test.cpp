#include <tarnwick/screens/tests/table_screens_fixture.h>

// One fixture for both files: gtest keeps a suite to one fixture class.
using namespace tarnwick::screens::table_screens_testing;  // NOLINT

namespace {

// Real phones held sideways, in pixels at their density, with the sizes the start-up gives a
// phone: every button of the table is at least 40 dp high, every text at least 12 sp, and
// everything lies on the screen.
TEST_F(TableScreensTest, OnAPhoneNoButtonIsLowerThan40DpNorAnyTextSmallerThan12Sp) {
  const struct {
    QSize pixels;
    double density;
  } phones[] = {{{2340, 1080}, 2.75}, {{2532, 1170}, 3.0}, {{1280, 720}, 2.0}};
  for (const auto& phone : phones) {
    SCOPED_TRACE(testing::Message()
                 << phone.pixels.width() << "x" << phone.pixels.height() << "@" << phone.density);
    widgetry::set_density(phone.density);
    tarnwick::shell::DeviceInfo device;
    device.DEVICE_TYPE = "phone";
    device.IS_MOBILE = true;
    const tarnwick::shell::SizeConstants base = tarnwick::shell::size_constants(device);
    tarnwick::table::table_sizes() = *tarnwick::shell::resized_table_sizes(
        {static_cast<double>(phone.pixels.width()), static_cast<double>(phone.pixels.height())},
        {widgetry::dp(800), widgetry::dp(600)}, base);
    ScreenContext ctx = context(phone.pixels);
    ctx.min_button_height = base.MIN_BUTTON_HEIGHT;
    host = std::make_unique<widgetry::FloatLayout>();
    host->resize(phone.pixels);
    host->add_widget(new SinglePlayerScreen(ctx));
    host->show();
    QCoreApplication::processEvents();

    const QRect screen(QPoint(0, 0), phone.pixels);
    for (auto* b : host->findChildren<widgetry::ButtonBase*>()) {
      if (!b->isVisibleTo(host.get())) continue;
      const QRect r(b->mapTo(host.get(), QPoint(0, 0)), b->size());
      EXPECT_GE(r.height() + 1, widgetry::dp(40)) << b->objectName().toStdString();
      EXPECT_TRUE(screen.contains(r)) << b->objectName().toStdString();
    }
    for (auto* l : host->findChildren<widgetry::Label*>()) {
      if (!l->isVisibleTo(host.get()) || l->text().isEmpty()) continue;
      EXPECT_GE(l->drawn_pixel_size() + 1, widgetry::sp(12)) << l->objectName().toStdString();
    }
    const QRect message(host->findChild<QWidget*>("message_label")->mapTo(host.get(), QPoint(0, 0)),
                        host->findChild<QWidget*>("message_label")->size());
    EXPECT_TRUE(screen.contains(message));
  }
  widgetry::set_density(1);
}

}  // namespace

namespace {

QRect rect_in(const QWidget* w, const QWidget* host) {
  return {w->mapTo(host, QPoint(0, 0)), w->size()};
}

// A window manager builds the window at one size and then gives it another: the table follows
// the window it has, not the one it was built in. The deck keeps its place by the centre
// lines, clear of the message line, and the row of calling and action buttons stays below the
// seats' avatars.
TEST_F(TableScreensTest, AfterAResizeTheDeckAndTheButtonRowKeepClearOfTheMessageAndTheSeats) {
  const struct {
    QSize built, shown;
    double density;
  } cases[] = {{{640, 480}, {800, 600}, 1.0},
               {{1280, 720}, {800, 600}, 1.0},
               {{640, 480}, {2340, 1080}, 2.75},
               {{1280, 720}, {1280, 720}, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.built.width() << "x" << c.built.height() << " then " << c.shown.width() << "x"
                 << c.shown.height() << "@" << c.density);
    widgetry::set_density(c.density);
    tarnwick::shell::DeviceInfo device;
    device.DEVICE_TYPE = c.density > 1 ? "phone" : "desktop";
    device.IS_MOBILE = c.density > 1;
    const tarnwick::shell::SizeConstants base = tarnwick::shell::size_constants(device);
    const auto sizes_for = [&](QSize w) {
      return *tarnwick::shell::resized_table_sizes(
          {static_cast<double>(w.width()), static_cast<double>(w.height())},
          {widgetry::dp(800), widgetry::dp(600)}, base);
    };
    tarnwick::table::table_sizes() = sizes_for(c.built);
    ScreenContext ctx = context(c.built);
    ctx.min_button_height = base.MIN_BUTTON_HEIGHT;
    host = std::make_unique<widgetry::FloatLayout>();
    host->resize(c.built);
    auto* screen = new MultiPlayerScreen(ctx);
    host->add_widget(screen);
    host->show();
    QCoreApplication::processEvents();
    host->resize(c.shown);
    tarnwick::table::table_sizes() = sizes_for(c.shown);
    screen->root->update_ui(true);
    QCoreApplication::processEvents();

    GameScreen& root = *screen->root;
    const QRect deck = rect_in(widgets_of(root).deck_img, host.get());
    EXPECT_NEAR(deck.right() + 1, c.shown.width() / 2.0, 1.5) << "right edge on the centre line";
    EXPECT_LT(deck.bottom(), c.shown.height() / 2.0) << "above the horizontal centre line";
    const QRect message = rect_in(widgets_of(root).message_bar, host.get());
    EXPECT_FALSE(deck.intersects(message));
    const QRect row = rect_in(widgets_of(root).calling_layout, host.get());
    for (int n = 0; n < 4; ++n)
      EXPECT_FALSE(row.intersects(
          rect_in(widgets_of(root).player_img[static_cast<std::size_t>(n)], host.get())))
          << "seat " << n;
  }
  widgetry::set_density(1);
}

}  // namespace

namespace {

// Seats marked "Host (1 vs 3)" and the user holding 33 cards during the burial, on both tables,
// at the smallest desktop window, a wide one and two phones, in both languages: every seat's
// lines lie inside their boxes, one under the other, and the hand stays left of the user's
// avatar.
TEST_F(TableScreensTest, ALoneHostsLabelAndABurialsHandFitEverySizeAndLanguage) {
  const struct {
    QSize pixels;
    double density;
  } sizes[] = {{{800, 600}, 1.0}, {{1280, 720}, 1.0}, {{1280, 720}, 2.0}, {{2340, 1080}, 2.75}};
  for (const auto& size : sizes) {
    for (const std::string language : {"eng", "chn"}) {
      for (const bool multi : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << size.pixels.width() << "x" << size.pixels.height() << "@" << size.density
                     << " " << language << (multi ? " multi_player" : " single_player"));
        widgetry::set_density(size.density);
        tarnwick::shell::DeviceInfo device;
        device.DEVICE_TYPE = size.density > 1 ? "phone" : "desktop";
        device.IS_MOBILE = size.density > 1;
        tarnwick::shell::app_state().facts.device = device;
        const tarnwick::shell::SizeConstants base = tarnwick::shell::size_constants(device);
        tarnwick::table::table_sizes() = *tarnwick::shell::resized_table_sizes(
            {static_cast<double>(size.pixels.width()), static_cast<double>(size.pixels.height())},
            {widgetry::dp(800), widgetry::dp(600)}, base);
        ScreenContext ctx = context(size.pixels, "locales/language_" + language + ".json");
        ctx.min_button_height = size.density > 1 ? base.MIN_BUTTON_HEIGHT : 0;
        const auto titles = ctx.texts.player_level_titles();
        const auto longest = std::max_element(
            titles.begin(), titles.end(),
            [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        ctx.current_title_level = static_cast<int>(longest - titles.begin());
        const std::string alone = ctx.texts.get_text("player_partner_text_2");
        host = std::make_unique<widgetry::FloatLayout>();
        host->resize(size.pixels);
        tarnwick::table::TableScreen* screen =
            multi ? static_cast<tarnwick::table::TableScreen*>(new MultiPlayerScreen(ctx))
                  : new SinglePlayerScreen(ctx);
        host->add_widget(screen);
        host->show();
        GameScreen& root = *screen->root;
        auto human = std::make_shared<tarnwick::game::HumanPlayer>(0, "♥", "7");
        root.set_user_seat(human);
        tarnwick::table::stage_table_scene(root, "selection");
        for (int seat = 0; seat < 4; ++seat)
          root.set_seat_label(tarnwick::game::PlayerNo(seat), alone);
        clock.run_due();
        QCoreApplication::processEvents();

        for (std::size_t n = 0; n < 4; ++n) {
          const auto& w = widgets_of(root);
          EXPECT_EQ(w.player_host_label[n]->text().toStdString(), alone);
          const auto faults = testsupport::shots::layout_faults(*w.player_info_box[n], 0);
          EXPECT_TRUE(faults.empty()) << "seat " << n << ": " << faults.front();
          const QRect title = rect_in(w.player_title_label[n], host.get());
          const QRect marker = rect_in(w.player_host_label[n], host.get());
          EXPECT_LE(title.bottom(), marker.top()) << "seat " << n;
        }
        const auto* fan = tarnwick::table::testing::hand_fan_of(root);
        ASSERT_EQ(fan->hand().size(), 33U);
        EXPECT_LT(rect_in(fan, host.get()).right(),
                  rect_in(widgets_of(root).player_img[0], host.get()).left());
        host.reset();
        tarnwick::shell::app_state().round.set({});
      }
    }
  }
  tarnwick::shell::app_state().facts.device = {};
  widgetry::set_density(1);
}

}  // namespace

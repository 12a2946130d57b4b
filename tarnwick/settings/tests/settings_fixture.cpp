/*
 * Sets up and tears down the world the settings tests run in. The constructor resets the
 * process-wide application state, loads settings from an empty temporary folder, and installs
 * hooks that write what they are asked into the fixture's lists. A test then calls show_table() to
 * get a table, acts through tap() or the settings functions, and reads the lists, the widgets or
 * stored(). Since the state is shared by the whole process, whatever is pointed at the fixture has
 * to be undone in the destructor.
 */
#include <packages/asset_path/asset_path.h>
#include <tarnwick/screens/screen_context.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/settings/tests/settings_fixture.h>
#include <tarnwick/shell/gui_language.h>
#include <tarnwick/shell/window_resize.h>

#include <QCoreApplication>
#include <QTest>

#include <nlohmann/json.hpp>

namespace tarnwick::settings::testing {

namespace {

// Only two names are written to sound_calls: bg_music for its own slot and sound_deal_cards for
// any other.
const char* slot_name(shell::SoundSlot slot) {
  return slot == shell::SoundSlot::bg_music ? "bg_music" : "sound_deal_cards";
}

}  // namespace

SettingsTest::SettingsTest() {
  shell::AppState& state = app();
  // The state outlives each test, so every part the settings use is replaced here; otherwise a
  // value such as NO_AUDIO_DRIVER set by one test would leak into the next.
  state.facts = {};
  state.facts.sizes.SPACING_SIZE = 10;
  state.facts.sizes.FONT_SIZE = 16;
  state.facts.card_path = asset_path::join("cards");
  state.facts.img_path = asset_path::join("images");
  state.facts.avatar_path = asset_path::join("avatars");
  state.facts.bgmusic_path = asset_path::join("bgmusic");
  state.facts.language_file_eng = asset_path::must_find("locales/language_eng.json");
  state.facts.language_file_chn = asset_path::must_find("locales/language_chn.json");
  state.facts.language_file = asset_path::must_find("locales/language.json");
  state.facts.EMPTY_IMAGE = asset_path::must_find("images/empty.png");
  state.facts.CARD_BACK = asset_path::must_find("images/cardback.png");
  state.facts.endpoints.SITE_BASE_URL = "https://site.example";
  state.send = {};
  state.session.set({});
  state.round.set({});
  state.player_records.set({});
  state.game.set({});
  state.texts.set({});
  // The storage gets a subfolder of its own, so files that tests write directly into `dir` don't
  // mix with it.
  std::filesystem::create_directories(dir / "data");
  state.storage = std::make_unique<tarnwick_storage::Storage>(dir / "data");
  // Needs the storage and the music folder set above. start_in() must follow, because replacing
  // the settings would overwrite the language it chose.
  state.settings.set(shell::load_settings(*state.storage, false,
                                          shell::default_music_file(state.facts.bgmusic_path)));
  start_in("ENG");

  SettingsHooks& hooks = settings_hooks;
  hooks.set_window_title = [this](const QString& t) { titles.push_back(t); };
  hooks.set_clear_color = [this](const widgetry::Rgba& c) { clear_colors.push_back(c); };
  // A sound counts as loaded once its slot is in loaded_sounds, so a test can insert a slot
  // without any audio file.
  hooks.sound_loaded = [this](shell::SoundSlot s) { return loaded_sounds.count(s) > 0; };
  hooks.play_sound = [this](shell::SoundSlot s) {
    sound_calls.push_back(std::string("play ") + slot_name(s));
  };
  hooks.stop_sound = [this](shell::SoundSlot s) {
    sound_calls.push_back(std::string("stop ") + slot_name(s));
  };
  hooks.set_sound_loop = [this](shell::SoundSlot s, bool on) {
    sound_calls.push_back(std::string("loop ") + slot_name(s) + (on ? " on" : " off"));
  };
  hooks.load_music = [this](const std::string& file) {
    sound_calls.push_back("load " + std::filesystem::path(file).filename().string());
    // With the error_code overload a missing path gives false instead of an exception. Only the
    // file's existence is checked, so a file holding just "RIFF" loads. The loaded set follows the
    // result, so a failed load leaves no music loaded.
    std::error_code ec;
    const bool ok = std::filesystem::is_regular_file(file, ec);
    if (ok) {
      loaded_sounds.insert(shell::SoundSlot::bg_music);
    } else {
      loaded_sounds.erase(shell::SoundSlot::bg_music);
    }
    return ok;
  };
  hooks.start_single_player_tour = [this](const std::string& language) {
    tours.push_back(language);
    return true;
  };
  hooks.open_url = [this](const std::string& url) { opened_urls.push_back(url); };

  // Computed for the same 1280 by 720 that the window gets on the next line; the two sizes must be
  // changed together.
  table::table_sizes() = *shell::resized_table_sizes({1280, 720}, {800, 600}, state.facts.sizes);
  window.resize(1280, 720);
  app_root = new widgetry::FloatLayout();
  app_root->setObjectName("root_layout");
  window.add_widget(app_root);
  window.show();
  widgetry::Popup::set_default_window(&window);
}

// The body runs before the members are destroyed: the default window is cleared while `window`
// still exists, and the storage is released before the temporary folder goes.
SettingsTest::~SettingsTest() {
  table::table_sizes() = {};
  widgetry::Popup::set_default_window(nullptr);
  app().storage.reset();
}

void SettingsTest::start_in(const std::string& language) {
  shell::set_gui_language(app(), language, true);
  // The language in use and the one in the record are separate values, so the second is copied
  // from the first.
  app().settings.with([&](shell::Settings& s) { s.params.set_language(s.language); });
}

void SettingsTest::show_table(const screens::TableHandlers& handlers) {
  screen = new screens::SinglePlayerScreen(screens::screen_context(app(), window.size()), handlers);
  auto* manager = new widgetry::ScreenManager();
  // Without a transition the table is in place at once and no test has to advance the clock for
  // it.
  manager->set_transition_duration(0);
  manager->add_screen(screen);
  manager->set_current(screen->name());
  app_root->add_widget(manager);
  shown_table.show(screen);
  // The hooks learn of the table only here, so a test that expects an action to change the table
  // must call show_table() first.
  settings_hooks.shown_table = &shown_table;
  settle();
}

std::vector<widgetry::Popup*> SettingsTest::open_popups() const {
  std::vector<widgetry::Popup*> out;
  // A dismissed popup can remain a child of the window until it is deleted, hence the test for
  // open ones. top_popup() and find() take the last in this list as the newest.
  for (auto* p : window.findChildren<widgetry::Popup*>())
    if (p->is_open()) out.push_back(p);
  return out;
}

widgetry::Popup* SettingsTest::top_popup() const {
  const auto popups = open_popups();
  return popups.empty() ? nullptr : popups.back();
}

void SettingsTest::tap(QWidget* w) {
  // The box is in the parent's coordinates while mouseClick() expects the widget's own, so the
  // widget's position is subtracted.
  const QRect box = widgetry::box_geometry_of(w).translated(-w->pos());
  QTest::mouseClick(w, Qt::LeftButton, {}, box.center());
}

void SettingsTest::settle() {
  // Handling one event may post another or delete a widget later, so several rounds are made.
  // processEvents() does not deliver deferred deletes, which is why they are sent explicitly.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

shell::Record SettingsTest::stored() const {
  // With nothing stored yet the result is an empty object, on which at() throws for a missing key.
  return app().storage->load_params().value_or(shell::Record::object());
}

}  // namespace tarnwick::settings::testing

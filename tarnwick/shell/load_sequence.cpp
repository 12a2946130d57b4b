#include <tarnwick/shell/load_sequence.h>

#include <packages/asset_path/asset_path.h>
#include <packages/kv_bootstrap/kv_bootstrap.h>
#include <platform/platform_name.h>
#include <tarnlog/logger.h>
#include <tarnlog/plain_text.h>
#include <tarnlog/text_form.h>
#include <tarnwick/shell/gui_language.h>
#include <widgetry/metrics.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace tarnwick::shell {

namespace {

// Qt's logging follows DEBUG; SDL_AUDIODRIVER=dummy means there is no audio driver.
void toolkit_environment(const LoadContext& ctx, Environment& env, StartFacts& facts) {
  kv_bootstrap::configure(kv_bootstrap::toolkit_logging_for(ctx.debug));
  kv_bootstrap::apply();
  facts.NO_AUDIO_DRIVER = env.get("SDL_AUDIODRIVER") == std::optional<std::string>("dummy");
}

// The asset folder, the data folder (cleared of interrupted saves), the log file and its first
// line.
void storage_and_logging(const LoadContext& ctx, AppState& state) {
  if (!ctx.asset_base.empty()) asset_path::set_base(ctx.asset_base);
  asset_path::init_resources();
  state.storage = std::make_unique<tarnwick_storage::Storage>(
      ctx.data_dir.empty() ? tarnwick_storage::default_data_dir() : ctx.data_dir);
  state.storage->ensure_dir();
  state.storage->remove_interrupted_saves();
  keep_previous_log(state.storage->log_file_path());
  state.storage->setup_file_logging(ctx.debug ? spdlog::level::debug : spdlog::level::info);
  // A warning or an error reaches the file at once: the run may be killed right after it.
  tarnlog::logger().flush_on(spdlog::level::warn);
  state.facts.LOG_FILE = state.storage->log_file_path();
  restart_log_file(state.facts.LOG_FILE);
}

// The fonts, and the default font the application installs once it exists.
void locate_fonts(StartFacts& facts) {
  facts.font_regular = asset_path::must_find("fonts/NotoSansSC-Regular.ttf");
  facts.font_bold = asset_path::must_find("fonts/NotoSansSC-Bold.ttf");
  facts.default_font = {"NotoSansSC", facts.font_regular, facts.font_regular, facts.font_bold,
                        facts.font_bold};
}

// The asset folders, the language files and the icon.
void locate_assets(StartFacts& facts) {
  facts.card_path = asset_path::join("cards");
  facts.img_path = asset_path::join("images");
  facts.avatar_path = asset_path::join("avatars");
  facts.sound_path = asset_path::join("sound");
  facts.bgmusic_path = asset_path::join("bgmusic");
  facts.language_file_eng = asset_path::must_find("locales/language_eng.json");
  facts.language_file_chn = asset_path::must_find("locales/language_chn.json");
  // Only the settings' language switch reads the combined file; its absence must not stop the
  // program from starting.
  if (auto combined = asset_path::find("locales/language.json")) {
    facts.language_file = combined->string();
  } else {
    facts.language_file = asset_path::expected("locales/language.json").string();
    TARN_LOG_WARN("Language file not found: {}", facts.language_file);
  }
  facts.icon_file = asset_path::must_find("images/icon.png");
}

// The endpoints, the notices, the CA bundle, the connection probe, the HTTP layer and the service
// objects.
void server_steps(LoadContext& ctx, Environment& env, AppState& state) {
  auto& facts = state.facts;
  const auto game = state.game.get();
  facts.endpoints = settle_endpoints(*game.game_params, ctx.debug, facts.PLAT_FORM, env);
  state.messages.set({});
  ensure_ca_bundle(env, ctx.ca_bundle_path);
  services::http::Options options;
  // A bundle named in the environment but absent would fail every TLS request; the system's own
  // CAs serve then.
  const auto bundle = env.get("SSL_CERT_FILE").value_or("");
  std::error_code ec;
  if (!bundle.empty() && std::filesystem::is_regular_file(bundle, ec))
    options.ca_bundle_path = bundle;
  else if (!bundle.empty())
    TARN_LOG_WARN("CA bundle not found: {}; using the system's certificates", bundle);
  facts.ca_bundle_path = options.ca_bundle_path;
  auto host = std::make_shared<services::ServiceHost>(services::HostOptions{options});
  state.send = ctx.http ? ctx.http : send_through(*host->http());
  // The load waits for the probe, as it always has, but the probe runs on a thread of its own:
  // the HTTP layer refuses blocking calls on the GUI thread.
  std::thread probe([&] {
    facts.isConnected = is_connected(state.send, facts.endpoints.SITE_BASE_URL, ctx.probe_timeout);
  });
  probe.join();
  if (facts.isConnected) {
    TARN_LOG_INFO("顺利连接到服务器.");
  } else {
    TARN_LOG_INFO("Cannot connect to server.");
    state.settings.with([](Settings& s) { s.avatar_files = avatar_files_default(); });
    const auto language = state.settings.get().language;
    state.messages.with([&](Messages& m) {
      m.app_version_msg = language == "CHN" ? "没法连接到服务器。" : "Cannot connect to server.";
    });
  }
  // The token manager reads the stored tokens from the store of the platform settled above; the
  // API client only keeps its settings. Neither sends anything now.
  services::ClientOptions clients;
  clients.api_base_url = facts.endpoints.API_BASE_URL;
  clients.language = state.settings.get().preferred_language;
  clients.platform_name = facts.PLAT_FORM;
  clients.folders = {ctx.home_dir.empty() ? credstore::default_home_dir() : ctx.home_dir,
                     fs::path(state.storage->ensure_dir())};
  host->start_clients(std::move(clients));
  state.adopt_services(std::move(host));
  if (ctx.hooks.create_services) ctx.hooks.create_services(state);
}

}  // namespace

std::string read_app_version(const fs::path& version_file) {
  std::error_code ec;
  if (!fs::is_regular_file(version_file, ec)) return "1.0";
  std::ifstream in(version_file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read the version file " + version_file.string());
  const std::string bytes = text.str();
  if (!tarnlog::is_utf8(bytes))
    throw std::runtime_error("the version file is not UTF-8: " + version_file.string());
  return tarnlog::strip(bytes);
}

void keep_previous_log(const std::string& log_file) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(log_file, ec))) return;
  // A rename moves a link itself, never what it points to.
  fs::rename(log_file, log_file + ".1", ec);
  if (ec) TARN_LOG_WARN("Could not keep the previous log file: {}", ec.message());
}

void restart_log_file(const std::string& log_file) {
  std::error_code ec;
  if (!fs::exists(log_file, ec)) return;
  std::ofstream out(log_file, std::ios::binary | std::ios::trunc);
  out << "--- Starting the game GUI ---\n";
  out.close();
  if (!out) throw tarnwick_storage::StorageError("cannot rewrite the log file " + log_file);
}

void run_load_sequence(LoadContext& ctx, AppState& state) {
  Environment& env = ctx.env ? *ctx.env : process_environment();
  auto& facts = state.facts;
  // The build switch and a fresh session and game; the gameplay constants are compile-time values.
  facts.DEBUG = ctx.debug;
  state.session.set({});
  state.game.set({});
  toolkit_environment(ctx, env, facts);
  storage_and_logging(ctx, state);
  // The version, and the start banners of the log.
  facts.APP_VERSION = read_app_version(asset_path::expected("data/VERSION"));
  facts.asset_base = asset_path::base().string();
  TARN_LOG_INFO("==== Tarnwick v{} starting... ====", facts.APP_VERSION);
  TARN_LOG_INFO("==== Assets base resolved to: {} ====", facts.asset_base);
  locate_fonts(facts);
  // The platform: the one the caller names (tests), else the detected one.
  facts.PLAT_FORM = ctx.platform_name.empty() ? platform::platform_name() : ctx.platform_name;
  TARN_LOG_INFO("==== Platform: {} ====", facts.PLAT_FORM);
  // The install identity, made on the first run.
  facts.install_meta =
      load_or_create_install_meta(*state.storage, facts.APP_VERSION, facts.PLAT_FORM, ctx.identity);
  facts.INSTALL_ID = (*facts.install_meta)["install_id"].get<std::string>();
  // The device class and scale; a mobile device always has an audio driver.
  platform::DeviceBridge& device = ctx.device ? *ctx.device : platform::device_bridge();
  const bool mobile = facts.PLAT_FORM == "android" || facts.PLAT_FORM == "ios";
  facts.metrics = mobile ? device.screen_metrics() : platform::ScreenMetrics{};
  apply_screen_metrics(facts.metrics);
  facts.device = classify_device(facts.PLAT_FORM, device);
  if (facts.device.DEVICE_TYPE == "phone") {
    try {
      device.keep_landscape();
    } catch (const platform::BridgeUnavailable& e) {
      TARN_LOG_WARN("The phone may turn the table upright: {}", e.what());
    }
  }
  widgetry::set_size_scale(facts.device.SIZE_SCALE);
  if (facts.device.IS_MOBILE) facts.NO_AUDIO_DRIVER = false;
  // The audio providers, for the log.
  TARN_LOG_INFO("==== Audio providers: {} ====", tarnlog::text(ctx.audio_providers));
  // The round starts empty (the themes are compile-time values); then the asset folders.
  state.round.set({});
  locate_assets(facts);
  // The settings and their language (the login flags, tunables and built-in game parameters
  // were reset at the start).
  state.settings.set(
      load_settings(*state.storage, ctx.debug, default_music_file(facts.bgmusic_path)));
  server_steps(ctx, env, state);
  if (ctx.hooks.create_presence_manager) ctx.hooks.create_presence_manager(state);
  // The player records start empty; the texts of the settings' language.
  state.player_records.set({});
  set_gui_language(state, state.settings.get().language, true);
  // The stop event starts clear; the images of the table.
  state.shutdown_flag = std::stop_source();
  facts.EMPTY_IMAGE = asset_path::must_find("images/empty.png");
  facts.CARD_BACK = asset_path::must_find("images/cardback.png");
  if (ctx.hooks.bind_window_events) ctx.hooks.bind_window_events(state);
  // The size constants of the device class.
  facts.sizes = size_constants(facts.device);
  if (ctx.hooks.create_classes) ctx.hooks.create_classes(state);
}

}  // namespace tarnwick::shell

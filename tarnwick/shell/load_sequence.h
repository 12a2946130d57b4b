// The start-up of the process, in its fixed order: Qt's logging, assets, storage and the log file,
// version, fonts, platform, install identity, device class, themes and settings, game parameters,
// endpoints and the first server probe, texts and sizes. One function over a load context, so a
// test can run it with a scripted environment, a temporary data folder and its own assets.
#pragma once

#include <platform/device/device_bridge.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/environment.h>
#include <tarnwick/shell/health_probe.h>
#include <tarnwick/shell/http_send.h>
#include <tarnwick/shell/install_identity.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::shell {

// Where later subsystems join the load; each runs at its place in the order when set.
struct LoadHooks {
  std::function<void(AppState&)> create_services;          // after token_manager, api_client
  std::function<void(AppState&)> create_presence_manager;  // ws_mgr, created not started
  std::function<void(AppState&)> bind_window_events;       // the window's size events
  std::function<void(AppState&)> create_classes;           // table state, screens, application
};

struct LoadContext {
  bool debug = false;                // `DEBUG`
  Environment* env = nullptr;        // the process environment when null
  std::filesystem::path data_dir;    // tarnwick_storage::default_data_dir() when empty
  std::filesystem::path home_dir;    // credstore::default_home_dir() when empty (the token file)
  std::filesystem::path asset_base;  // asset_path::default_base() when empty
  std::string platform_name;         // platform::platform_name() when empty
  platform::DeviceBridge* device = nullptr;  // platform::device_bridge() when null
  HttpSend http;  // the shell's plain requests; through the state's HttpClient when empty
  IdentitySources identity = system_identity_sources();
  std::function<std::string()> ca_bundle_path = system_ca_bundle_path;
  std::vector<std::string> audio_providers = {"QtMultimedia"};
  std::chrono::milliseconds probe_timeout{3000};
  LoadHooks hooks;
};

// Runs every step in order and fills `state`. A failing step (storage, a missing font or language
// file, an unreadable version file) throws and the program does not start; the CA bundle set-up
// and the server probe never fail the load.
void run_load_sequence(LoadContext& ctx, AppState& state);

// The version text: "1.0", or the stripped UTF-8 content of the version file when it is a
// regular file. Throws when that file is not UTF-8 or cannot be read.
std::string read_app_version(const std::filesystem::path& version_file);

// Empties an existing log file down to the start line; a missing file is left missing.
void restart_log_file(const std::string& log_file);

// The previous run's log file becomes `log_file` + ".1" (one generation: an older one goes), so
// the log of a run that was killed survives the next start. Nothing to keep, or a failure: a
// warning, and the start goes on.
void keep_previous_log(const std::string& log_file);

}  // namespace tarnwick::shell

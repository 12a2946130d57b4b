// The shell's state of the whole process: the facts settled at start-up (read-only afterwards)
// and the values several threads share, each behind its own mutex. One instance, app_state().
#pragma once

#include <packages/tarnwick_storage/storage.h>
#include <services/backendlink/backendlink.h>
#include <services/credstore/credstore.h>
#include <services/host/service_host.h>
#include <services/http/http_client.h>
#include <services/livewire/presence_manager.h>
#include <tarnwick/shell/device_class.h>
#include <tarnwick/shell/endpoints.h>
#include <tarnwick/shell/game_params.h>
#include <tarnwick/shell/gameplay_constants.h>
#include <tarnwick/shell/guarded.h>
#include <tarnwick/shell/http_send.h>
#include <tarnwick/shell/language_texts.h>
#include <tarnwick/shell/round_state.h>
#include <tarnwick/shell/settings.h>
#include <tarnwick/shell/sign_in_redirect.h>

#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>

namespace tarnwick::shell {

// The faces of the default font: family, regular, italic, bold, bold italic.
struct FontSetup {
  std::string family = "NotoSansSC";
  std::string regular;
  std::string italic;
  std::string bold;
  std::string bold_italic;
};

// Settled by the load sequence before any other thread starts; never written afterwards.
struct StartFacts {
  bool DEBUG = false;
  bool NO_AUDIO_DRIVER = false;
  std::string LOG_FILE;
  std::string APP_VERSION = "1.0";
  std::string asset_base;  // `_BASE`
  std::string font_regular;
  std::string font_bold;
  FontSetup default_font;
  std::string PLAT_FORM;
  std::string INSTALL_ID;
  tarnjson::OrderedJsonBox install_meta;  // a Record; set by the load sequence
  DeviceInfo device;
  platform::ScreenMetrics metrics;
  SizeConstants sizes;
  std::filesystem::path card_path, img_path, avatar_path, sound_path, bgmusic_path;
  std::string language_file_eng, language_file_chn, language_file, icon_file;
  std::string EMPTY_IMAGE, CARD_BACK;
  Endpoints endpoints;
  std::string
      ca_bundle_path;  // the HTTP layer's CA bundle ("" : the system's), for the channels too
  bool isConnected = false;
};

// Start-up notices shown in the table screens' message line.
struct Messages {
  std::string app_version_msg;
  std::string exp_award_msg;
};

class AppState {
 public:
  AppState() = default;
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  StartFacts facts;
  Guarded<Settings> settings;
  Guarded<GameParams> game;
  Guarded<SessionState> session;
  Guarded<Messages> messages;
  Guarded<RoundState> round;
  Guarded<PlayerRecords> player_records;
  Guarded<LanguageTexts> texts;
  // The application's stop: requested once, when the application stops. Every round and worker
  // links its own stop to it.
  std::stop_source shutdown_flag;

  // The local files; set by the load sequence.
  std::unique_ptr<tarnwick_storage::Storage> storage;
  // The service layer: it owns the HTTP client, the token manager, the API client and the
  // background calls (backendlink::run_async runs them on it). Set by the load sequence.
  std::shared_ptr<services::ServiceHost> service_host;
  // Its parts, as the rest of the program reaches them: set with it, null once stop_services()
  // has ended them. The presence channel manager `ws_mgr` joins through LoadHooks.
  services::http::HttpClient* http = nullptr;
  credstore::Credstore* token_manager = nullptr;
  backendlink::Backendlink* api_client = nullptr;
  // The shell's plain requests (health, version, ping): through `http` unless a test set another.
  HttpSend send;
  // The presence channel (created at load, never replaced), used on the GUI thread. The joined
  // table's channel belongs to the online table.
  std::unique_ptr<livewire::PresenceWebSocketManager> ws_mgr;
  // The mobile sign-in's waiting redirect, which a resume picks up.
  SignInRedirect sign_in_redirect;

  // Makes `host` the service layer of the process: its parts become the members above and it runs
  // every run_async call. Its clients must have started.
  void adopt_services(std::shared_ptr<services::ServiceHost> host);
  // Ends the channels (joining their threads), then stops the service layer (see
  // ServiceHost::stop) and clears the members above; the application calls it after the round has
  // stopped and before its QCoreApplication goes.
  // False when background calls still run after the host's wait: the parts then stay for them.
  // Safe to call twice.
  bool stop_services();
};

// The one state of the process.
AppState& app_state();

}  // namespace tarnwick::shell

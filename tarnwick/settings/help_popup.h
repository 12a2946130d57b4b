// The help popup of the single-player table: four demo-video tiles under a header, and the
// buttons that start the guided tour, open the rules page, open the list of all videos, and
// close. It closes by itself ten seconds after it opens. The links come from the game
// parameters' "video" section; every link the server's parameters lack, or give in a form that
// is not a web address, is the built-in one, key by key.
#pragma once

#include <tarnwick/settings/settings_hooks.h>

#include <widgetry/popup.h>

#include <nlohmann/json_fwd.hpp>

#include <QObject>
#include <QString>

#include <array>
#include <string>
#include <vector>

namespace tarnwick::settings {

struct HelpTexts {
  QString title, tour_btn, how_btn, demo_header, more_videos, close;
};
HelpTexts help_texts(bool is_zh);

// Chinese when the language, upper-cased, is "CHN".
bool help_in_chinese(const std::string& language);

struct HelpLinks {
  std::array<std::string, 4> demos;  // "demo_1" to "demo_4"
  std::string more;
};
// The links of the chosen language's sub-record ("chn" or "eng") of `game_params`' "video"
// section, each an http or https address, else the built-in link of the same key.
HelpLinks help_links(const nlohmann::json& game_params, bool is_zh);

struct DemoVideo {
  QString title;
  QString subtitle;
  std::string url;
};
std::vector<DemoVideo> demo_videos(bool is_zh, const HelpLinks& links);

// The rules page: the site's base address followed by "/how?lang=zh-hans" or "/how?lang=en".
std::string how_url(const std::string& site_base_url, bool is_zh);

// The help button's handler: empties the table's message
// line, then builds and opens a new popup, which deletes itself once closed. GUI thread.
widgetry::Popup* open_help_popup(shell::AppState& state, const SettingsHooks& hooks);

}  // namespace tarnwick::settings

// The screenshot mode of the program:
// `tarnwick --screenshot FILE [--screen NAME] [--scene NAME] [--size WxH] [--density D]` renders
// one screen ("splash", "single_player" or "multi_player") offscreen into a PNG and exits, without
// starting the game. A scene ("deal", "selection", "calling", "trick") stages a moment of a round
// on the single-player table first. A density makes the run a phone of that many pixels per dp,
// its screen the size in pixels, held sideways.
#pragma once

#include <platform/device/device_bridge.h>
#include <tarnwick/shell/app_state.h>

#include <QSize>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::app {

struct ScreenshotRequest {
  QString file;
  QString screen = QStringLiteral("single_player");
  std::string scene;              // empty: the table as it starts
  std::optional<QSize> size;      // none: the window's own size
  std::optional<double> density;  // set: a phone (with a size)
};

struct ParsedArguments {
  std::optional<ScreenshotRequest> screenshot;
  std::string error;  // non-empty: the arguments cannot be used
};

ParsedArguments parse_arguments(const std::vector<std::string>& args);

// The device stand-in of a phone whose screen has `pixels` at `density`: its smallest width in dp
// classes it as a phone or a tablet, as the platform would.
platform::MobileStandIn::Facts phone_facts(QSize pixels, double density);
// With a density: the run plays that phone (the platform "android" and its stand-in). Before the
// load sequence.
void stand_in_for_phone(const ScreenshotRequest& request);

// Renders the requested screen with the loaded state; 0 when the file was written.
int take_screenshot(shell::AppState& state, const ScreenshotRequest& request);

}  // namespace tarnwick::app

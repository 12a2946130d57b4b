// The screenshot mode of the program:
// `tarnwick --screenshot FILE [--screen NAME] [--scene NAME] [--size WxH]` renders one screen
// ("splash", "single_player" or "multi_player") offscreen into a PNG and exits, without starting
// the game. A scene ("deal", "selection", "calling", "trick") stages a moment of a round on the
// single-player table first.
#pragma once

#include <tarnwick/shell/app_state.h>

#include <QSize>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::shell {

struct ScreenshotRequest {
  QString file;
  QString screen = QStringLiteral("single_player");
  std::string scene;          // empty: the table as it starts
  std::optional<QSize> size;  // none: the window's own size
};

struct ParsedArguments {
  std::optional<ScreenshotRequest> screenshot;
  std::string error;  // non-empty: the arguments cannot be used
};

ParsedArguments parse_arguments(const std::vector<std::string>& args);

// Renders the requested screen with the loaded state; 0 when the file was written.
int take_screenshot(AppState& state, const ScreenshotRequest& request);

}  // namespace tarnwick::shell

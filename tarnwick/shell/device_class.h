// The device class (desktop, phone or tablet), its size scale and the base sizes of fonts, cards
// and spacing that every screen starts from.
#pragma once

#include <platform/device/device_bridge.h>

#include <string>
#include <utility>

namespace tarnwick::shell {

struct SizeF {
  double width = 0;
  double height = 0;
};

struct DeviceInfo {
  SizeF DESIRED_WINDOW_SIZE;
  SizeF INITIAL_WINDOW_SIZE;
  std::pair<int, int> RUNNING_WINDOW_SIZE{800, 600};
  double SIZE_SCALE = 0.5;
  std::string DEVICE_TYPE = "desktop";
  bool IS_MOBILE = false;
};

struct SizeConstants {
  double CARD_DISPLAY_SCALE = 0.8;
  double SPACING_SIZE = 0;
  double FONT_SIZE = 0;
  double CARD_WIDTH = 0;
  double CARD_HEIGHT = 0;
  double overlap_step_width = 0;
  double overlap_step_height = 0;
  // The least a phone's text and buttons may shrink to as the window scales them (12 sp, 40 dp),
  // so that they stay legible and can be hit with a finger; 0 elsewhere.
  double MIN_FONT_SIZE = 0;
  double MIN_BUTTON_HEIGHT = 0;
};

// Gives the widget library the screen's density and font scale, so that its dp and sp and every
// size of the shell measure alike.
void apply_screen_metrics(const platform::ScreenMetrics& metrics);

// Asks the Android or iOS bridge for the smallest width or the idiom; a failing bridge throws.
// Logs the "==== Device type: ..." banner. Window sizes are in the widget library's dp.
DeviceInfo classify_device(const std::string& platform_name, platform::DeviceBridge& bridge);

// The base sizes in the widget library's dp and sp.
SizeConstants size_constants(const DeviceInfo& device);

}  // namespace tarnwick::shell

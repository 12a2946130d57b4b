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
};

inline double dp(double x, const platform::ScreenMetrics& m) { return x * m.density; }
inline double sp(double x, const platform::ScreenMetrics& m) {
  return x * m.density * m.font_scale;
}

// Asks the Android or iOS bridge for the smallest width or the idiom; a failing bridge throws.
// Logs the "==== Device type: ..." banner.
DeviceInfo classify_device(const std::string& platform_name, platform::DeviceBridge& bridge,
                           const platform::ScreenMetrics& metrics);

SizeConstants size_constants(const DeviceInfo& device, const platform::ScreenMetrics& metrics);

}  // namespace tarnwick::shell

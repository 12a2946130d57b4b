#include <tarnwick/shell/device_class.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>

namespace tarnwick::shell {

DeviceInfo classify_device(const std::string& platform_name, platform::DeviceBridge& bridge,
                           const platform::ScreenMetrics& metrics) {
  DeviceInfo d;
  d.DESIRED_WINDOW_SIZE = {dp(1600, metrics), dp(1200, metrics)};
  d.INITIAL_WINDOW_SIZE = {dp(800, metrics), dp(600, metrics)};
  d.RUNNING_WINDOW_SIZE = {800, 600};
  d.SIZE_SCALE = d.INITIAL_WINDOW_SIZE.width / d.DESIRED_WINDOW_SIZE.width;
  d.DEVICE_TYPE = "desktop";
  d.IS_MOBILE = platform_name == "android" || platform_name == "ios";
  if (platform_name == "android") {
    d.DEVICE_TYPE = bridge.smallest_screen_width_dp() >= 500 ? "tablet" : "phone";
  } else if (platform_name == "ios") {
    d.DEVICE_TYPE = bridge.user_interface_idiom().value_or(0) == 1 ? "tablet" : "phone";
  }
  if (d.DEVICE_TYPE == "tablet") d.SIZE_SCALE = 0.9;
  TARN_LOG_INFO("==== Device type: {}, Mobile: {}, Scale factor: {} ====", d.DEVICE_TYPE,
                tarnlog::text(d.IS_MOBILE), tarnlog::text(d.SIZE_SCALE));
  return d;
}

SizeConstants size_constants(const DeviceInfo& device, const platform::ScreenMetrics& metrics) {
  const double s = device.SIZE_SCALE;
  SizeConstants c;
  c.CARD_DISPLAY_SCALE = 0.8;
  c.SPACING_SIZE = 20 * s;
  c.FONT_SIZE = sp(25 * s, metrics);
  c.CARD_WIDTH = dp(130 * s, metrics);
  c.CARD_HEIGHT = dp(200 * s, metrics);
  if (device.DEVICE_TYPE == "phone") c.CARD_HEIGHT *= 0.8;
  c.overlap_step_width = dp(30 * s, metrics);
  c.overlap_step_height = dp(30 * s, metrics);
  return c;
}

}  // namespace tarnwick::shell

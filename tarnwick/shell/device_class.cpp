/*
 * Turns the platform name and screen metrics into a size scale and derives the base sizes from it.
 * apply_screen_metrics has to run first, because dp and sp in the other two functions depend on
 * the density and font scale it sets. size_constants then takes the DeviceInfo that
 * classify_device returned.
 */
#include <tarnwick/shell/device_class.h>

#include <tarnlog/logger.h>
#include <tarnlog/text_form.h>
#include <widgetry/metrics.h>

namespace tarnwick::shell {

using widgetry::dp;
using widgetry::sp;

void apply_screen_metrics(const platform::ScreenMetrics& metrics) {
  widgetry::set_density(metrics.density);
  widgetry::set_font_scale(metrics.font_scale);
}

DeviceInfo classify_device(const std::string& platform_name, platform::DeviceBridge& bridge) {
  DeviceInfo d;
  d.DESIRED_WINDOW_SIZE = {dp(1600), dp(1200)};
  d.INITIAL_WINDOW_SIZE = {dp(800), dp(600)};
  d.RUNNING_WINDOW_SIZE = {800, 600};
  // 800 / 1600 gives 0.5, kept by desktops and phones; the density cancels out.
  d.SIZE_SCALE = d.INITIAL_WINDOW_SIZE.width / d.DESIRED_WINDOW_SIZE.width;
  d.DEVICE_TYPE = "desktop";
  d.IS_MOBILE = platform_name == "android" || platform_name == "ios";
  if (platform_name == "android") {
    d.DEVICE_TYPE = bridge.smallest_screen_width_dp() >= 500 ? "tablet" : "phone";
  } else if (platform_name == "ios") {
    // A missing idiom counts as 0 and so as a phone.
    d.DEVICE_TYPE = bridge.user_interface_idiom().value_or(0) == 1 ? "tablet" : "phone";
  }
  if (d.DEVICE_TYPE == "tablet") d.SIZE_SCALE = 0.9;
  TARN_LOG_INFO("==== Device type: {}, Mobile: {}, Scale factor: {} ====", d.DEVICE_TYPE,
                tarnlog::text(d.IS_MOBILE), tarnlog::text(d.SIZE_SCALE));
  return d;
}

SizeConstants size_constants(const DeviceInfo& device) {
  const double s = device.SIZE_SCALE;
  SizeConstants c;
  c.CARD_DISPLAY_SCALE = 0.8;
  // Left without dp because open_warning_popup applies dp itself; doing both would count the
  // density twice.
  c.SPACING_SIZE = 20 * s;
  c.FONT_SIZE = sp(25 * s);
  c.CARD_WIDTH = dp(130 * s);
  c.CARD_HEIGHT = dp(200 * s);
  if (device.DEVICE_TYPE == "phone") {
    // At scale 0.5 a phone card is 200 * 0.5 * 0.8 = 80 dp high and still 65 dp wide.
    c.CARD_HEIGHT *= 0.8;
    c.MIN_FONT_SIZE = sp(12);
    c.MIN_BUTTON_HEIGHT = dp(40);
  }
  c.overlap_step_width = dp(30 * s);
  c.overlap_step_height = dp(30 * s);
  return c;
}

}  // namespace tarnwick::shell

/*
 * Chooses the log level by exact comparison of the status text, so any unfamiliar status ends up
 * as a warning that quotes it.
 */
#include <tarnwick/online/channel_status_log.h>

#include <tarnlog/logger.h>

namespace tarnwick::online {

void log_channel_status(const char* channel, const std::string& status) {
  if (status == "connected") {
    TARN_LOG_INFO("The {} channel is connected.", channel);
  } else if (status == "connecting") {
    TARN_LOG_DEBUG("The {} channel is connecting.", channel);
  } else {
    TARN_LOG_WARN("The {} channel reports: {}", channel, status);
  }
}

}  // namespace tarnwick::online

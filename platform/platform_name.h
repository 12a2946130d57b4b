// The name of the platform the program runs on, chosen once at start-up. Every Android and iOS
// branch asks this, so tests can set the name and walk the mobile paths on a desktop machine.
#pragma once

#include <string>

namespace platform {

// "linux", "win", "macosx", "android" or "ios". The environment variable TARNWICK_PLATFORM
// overrides the compiled-in value (tests and development only).
std::string platform_name();

// Sets the name for this process; an empty text returns to the detected one.
void set_platform_name(const std::string& name);

bool is_mobile();

}  // namespace platform

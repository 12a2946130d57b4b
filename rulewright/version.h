// The version of the rules library, reported by the self-play command.
#pragma once

namespace rulewright {
const char* version();
}

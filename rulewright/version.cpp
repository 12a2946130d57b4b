/*
 * Returns a string literal, so the pointer stays valid for the whole run.
 */
#include <rulewright/version.h>

namespace rulewright {
const char* version() { return "0.1.0"; }
}  // namespace rulewright

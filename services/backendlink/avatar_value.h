// The own avatar as the server may be told it: a web address, or the plain name of a file of the
// avatar folder. A local path (a planted settings file, an older version's value) never leaves the
// machine; it goes as its file name.
#pragma once

#include <optional>
#include <string>

namespace backendlink {

// The value to send for `avatar`, or none when no usable one is left.
std::optional<std::string> avatar_for_server(const std::string& avatar);

}  // namespace backendlink

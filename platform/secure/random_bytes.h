// Cryptographically secure random bytes from the system (OpenSSL's generator).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Throws std::runtime_error when the generator fails.
std::string secure_random_bytes(std::size_t count);

}  // namespace platform

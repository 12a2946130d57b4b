/*
 * Fills a string from OpenSSL's generator and throws instead of returning fewer or weaker bytes
 * when that fails.
 */
#include <platform/secure/random_bytes.h>

#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace platform {

std::string secure_random_bytes(std::size_t count) {
  // RAND_bytes takes its length as an int, so a larger count would be cut by the cast.
  if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::runtime_error("too many random bytes requested");
  }
  std::string out(count, '\0');
  if (count > 0 &&
      RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("the random generator failed");
  }
  return out;
}

}  // namespace platform

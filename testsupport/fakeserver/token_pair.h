// A token pair the fake server issued.
#pragma once

#include <string>

namespace testsupport {

struct TokenPair {
  std::string access;
  std::string refresh;
};

}  // namespace testsupport

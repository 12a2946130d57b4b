// An id that goes into a request path (a table, a join request, a platform name). Only a decimal
// number or a plain token of letters, digits, "-" and "_" is placed in a path, so no id can add a
// segment, a query or a "..".
#pragma once

#include <concepts>
#include <optional>
#include <string>

namespace backendlink {

class PathId {
 public:
  template <std::integral T>
  PathId(T number) : text_(std::to_string(number)) {}    // NOLINT: ids are numbers or texts
  PathId(std::string text) : text_(std::move(text)) {}   // NOLINT
  PathId(const char* text) : text_(text ? text : "") {}  // NOLINT

  const std::string& text() const { return text_; }
  // The id as one path segment, or no value when it is not a number or a plain token.
  std::optional<std::string> segment() const;

 private:
  std::string text_;
};

}  // namespace backendlink

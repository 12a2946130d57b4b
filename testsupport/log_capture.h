// A sink for the "tarnwick" logger that keeps every line, so a test can assert on exact log text.
#pragma once

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
 public:
  // Attaches to the logger at `level` for the lifetime of this object.
  explicit LogCapture(spdlog::level::level_enum level = spdlog::level::debug);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Each entry is "LEVEL message", LEVEL one of DEBUG, INFO, WARNING, ERROR.
  std::vector<std::string> lines() const;
  // Only the messages, without the level.
  std::vector<std::string> messages() const;
  bool contains(const std::string& fragment) const;
  void clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace testsupport

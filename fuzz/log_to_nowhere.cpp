/*
 * Adds one sink to the logger; each message is formatted into a local buffer that is dropped on
 * return.
 */
#include <fuzz/log_to_nowhere.h>

#include <tarnlog/logger.h>

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>

namespace fuzz {

namespace {

class FormattingSink : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
  }
  void flush_() override {}
};

}  // namespace

void log_to_nowhere() {
  // A local static is initialised once, so a call per input doesn't pile up sinks.
  static const bool added = [] {
    tarnlog::add_sink(std::make_shared<FormattingSink>(), spdlog::level::trace);
    return true;
  }();
  (void)added;
}

}  // namespace fuzz

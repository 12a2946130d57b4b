#include <tarnlog/log_text.h>
#include <tarnlog/logger.h>
#include <tarnlog/secrets.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <vector>

template <>
struct fmt::formatter<tarnlog::detail::LineArgs> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <class FormatContext>
  auto format(const tarnlog::detail::LineArgs& line, FormatContext& ctx) const {
    return fmt::vformat_to(ctx.out(), line.format, line.args);
  }
};

namespace tarnlog {

namespace detail {

// Through spdlog's own formatting path, so a value that fails to format is reported as before.
void log_args(spdlog::logger& l, spdlog::level::level_enum lvl, const LineArgs& line) {
  l.log(lvl, "{}", line);
}

}  // namespace detail

namespace {

using SinkList = std::vector<std::shared_ptr<spdlog::sinks::sink>>;

// The logger's one sink. Every line passes through it with the held secrets masked, then goes to
// the sinks added, taken as a snapshot, so a sink added or removed while another thread logs is
// neither skipped mid-list nor destroyed while it writes.
class GuardSink : public spdlog::sinks::sink {
 public:
  void log(const spdlog::details::log_msg& msg) override {
    const auto sinks = snapshot();
    if (sinks->empty()) return;
    const std::string_view payload(msg.payload.data(), msg.payload.size());
    const auto secrets = held_secrets();
    spdlog::details::log_msg out = msg;
    std::string cleaned;
    if (!secrets->empty()) {
      cleaned.assign(payload);
      mask_secrets_in(cleaned, *secrets);
      out.payload = spdlog::string_view_t(cleaned.data(), cleaned.size());
    }
    for (const auto& s : *sinks)
      if (s->should_log(out.level)) s->log(out);
  }

  void flush() override {
    for (const auto& s : *snapshot()) s->flush();
  }

  // Each added sink keeps the pattern it was given.
  void set_pattern(const std::string&) override {}
  void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

  // Both answer the number of sinks afterwards.
  std::size_t add(std::shared_ptr<spdlog::sinks::sink> added) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<SinkList>(*sinks_);
    next->push_back(std::move(added));
    sinks_ = std::move(next);
    return sinks_->size();
  }

  std::size_t remove(const std::shared_ptr<spdlog::sinks::sink>& removed) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<SinkList>(*sinks_);
    next->erase(std::remove(next->begin(), next->end(), removed), next->end());
    sinks_ = std::move(next);
    return sinks_->size();
  }

 private:
  std::shared_ptr<const SinkList> snapshot() const {
    std::lock_guard lock(mutex_);
    return sinks_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const SinkList> sinks_ = std::make_shared<SinkList>();
};

const std::shared_ptr<GuardSink>& guard_ptr() {
  static const auto instance = std::make_shared<GuardSink>();
  return instance;
}

GuardSink& guard() { return *guard_ptr(); }

// Serialises add_sink and remove_sink with the level changes that go with them.
std::mutex& sink_mutex() {
  static std::mutex m;
  return m;
}

}  // namespace

spdlog::logger& detail::create_logger() {
  static const std::shared_ptr<spdlog::logger> instance = [] {
    auto existing = spdlog::get(LOGGER_NAME);
    if (existing) {
      existing->sinks().assign(1, guard_ptr());
      return existing;
    }
    auto created = std::make_shared<spdlog::logger>(LOGGER_NAME, guard_ptr());
    created->set_level(spdlog::level::off);
    created->flush_on(spdlog::level::warn);
    spdlog::register_logger(created);
    return created;
  }();
  return *instance;
}

void add_sink(std::shared_ptr<spdlog::sinks::sink> sink, spdlog::level::level_enum level) {
  std::lock_guard lock(sink_mutex());
  auto& l = logger();
  guard().add(std::move(sink));
  if (level < l.level()) l.set_level(level);
}

void remove_sink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
  std::lock_guard lock(sink_mutex());
  auto& l = logger();
  if (guard().remove(sink) == 0) l.set_level(spdlog::level::off);
}

void set_level(spdlog::level::level_enum level) { logger().set_level(level); }

std::optional<spdlog::level::level_enum> parse_level(std::string_view text) {
  if (text == "none" || text == "off") return spdlog::level::off;
  if (text == "debug") return spdlog::level::debug;
  if (text == "info") return spdlog::level::info;
  if (text == "warning" || text == "warn") return spdlog::level::warn;
  if (text == "error") return spdlog::level::err;
  return std::nullopt;
}

}  // namespace tarnlog

#include <fuzz/fuzz_check.h>
#include <fuzz/json_expectation.h>
#include <services/backendlink/fuzz/scripted_world.h>
#include <services/http/fuzz/scripted_network.h>
#include <tarnjson/json_limits.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace backendlink::fuzzing {

namespace {

using services::http::Headers;
using services::http::scripted::Ending;
using services::http::scripted::RedirectHead;
using services::http::scripted::ScriptedAnswer;
using services::http::scripted::SentRequest;
using ScriptedFailure = QNetworkReply::NetworkError;

// No connection is ever made to it.
constexpr const char* SCRIPTED_BASE_URL = "http://127.0.0.1:8765";
constexpr std::size_t SCRIPTED_CAP = tarnjson::SERVER_ANSWER.max_bytes;
// Long enough for any scripted answer, which takes microseconds; short for one that hangs.
constexpr std::chrono::milliseconds SCRIPTED_PATIENCE{10000};
constexpr std::chrono::milliseconds SCRIPTED_HANG_PATIENCE{1};

constexpr std::array<int, 30> SCRIPTED_STATUSES = {
    200, 200, 200, 200, 200, 201, 202, 204, 205, 206, 299, 300, 301, 304, 400,
    401, 403, 404, 405, 409, 410, 418, 422, 429, 451, 500, 501, 502, 503, 504};
constexpr std::array<int, 5> SCRIPTED_REDIRECTS = {301, 302, 303, 307, 308};

struct ScriptedLocation {
  const char* text;
  bool same_origin;
};
constexpr std::array<ScriptedLocation, 14> SCRIPTED_LOCATIONS = {{
    {"/moved/", true},
    {"moved", true},
    {"?page=2", true},
    {"http://127.0.0.1:8765/moved/", true},
    {"HTTP://127.0.0.1:8765/moved/", true},
    {"http://127.0.0.1:8765", true},
    {"http://localhost:8765/moved/", false},
    {"http://127.0.0.1:8766/moved/", false},
    {"https://127.0.0.1:8765/moved/", false},
    {"//elsewhere.example/moved/", false},
    {"http://elsewhere.example/moved/", false},
    {"http://127.0.0.1:8765@elsewhere.example/", false},
    {"http://127.0.0.2:8765/moved/", false},
    {"ftp://127.0.0.1:8765/moved/", false},
}};

constexpr std::array<const char*, 8> SCRIPTED_CONTENT_TYPES = {nullptr,
                                                               "application/json",
                                                               "application/json; charset=utf-8",
                                                               "text/html; charset=utf-8",
                                                               "text/plain",
                                                               "application/problem+json",
                                                               "APPLICATION/JSON",
                                                               "application/octet-stream"};
constexpr std::array<const char*, 5> SCRIPTED_REASONS = {
    "OK", "Answer", "", "Not What It Says; (really)", "\xe7\xbd\x91"};
constexpr std::array<ScriptedFailure, 6> SCRIPTED_FAILURES = {
    QNetworkReply::RemoteHostClosedError, QNetworkReply::ConnectionRefusedError,
    QNetworkReply::TimeoutError,          QNetworkReply::SslHandshakeFailedError,
    QNetworkReply::HostNotFoundError,     QNetworkReply::UnknownNetworkError};

// How the final head states the body's length.
enum class ScriptedLength : std::uint8_t {
  exact,
  exact_spaced,  // " 12 "
  chunked,       // Transfer-Encoding, no length
  unstated,      // no length, the connection closing at the end
  shorter,       // the server counted short: Qt hands over only what the head declared
  longer,        // more declared than came, and yet an end (Qt's re-send after a close)
  huge,          // more declared than any answer may be
  padded,        // a body padded with spaces to just past the cap
};

bool scripted_carries_no_body(int status) {
  return status == 204 || status == 205 || status == 304;
}

// The pieces a body arrives in, from a few bits.
std::vector<std::size_t> scripted_pieces(std::uint8_t seed) {
  std::vector<std::size_t> sizes;
  std::uint32_t x = seed * 2654435761u + 1;
  for (int i = 0; i < 1 + seed % 6; ++i) {
    x = x * 1103515245u + 12345u;
    sizes.push_back(1 + (x >> 16) % 97);
  }
  return sizes;
}

void scripted_extras(Headers& headers, std::uint8_t kind, std::uint8_t seed) {
  switch (kind) {
    case 1:
      headers.emplace_back("Set-Cookie", "session=abc; Path=/; HttpOnly");
      headers.emplace_back("X-Request-Id", std::to_string(seed));
      headers.emplace_back("Vary", "Accept-Language");
      break;
    case 2:
      headers.emplace_back("X-Note", "first");
      headers.emplace_back("Set-Cookie", "a=1");
      headers.emplace_back("x-note", "second");
      headers.emplace_back("set-cookie", "b=2");
      break;
    case 3:
      headers.emplace_back("X-Empty", "");
      headers.emplace_back("WWW-Authenticate", "Bearer realm=\"api\"");
      headers.emplace_back("cOnNeCtIoN", "keep-alive");
      headers.emplace_back("Cache-Control", "no-store, no-cache");
      break;
    default:
      break;
  }
}

Answer scripted_offline(ScriptedWorld& world, const char* key) {
  Answer a = offline_answer(world.client.api->get_localized_message(key));
  a.headers = Headers{};
  return a;
}

}  // namespace

ScriptedWorld::ScriptedWorld()
    : board(std::make_shared<services::http::scripted::ScriptBoard>()),
      client(SCRIPTED_BASE_URL, services::http::scripted::scripted_options(board)) {}

ScriptedWorld& scripted_world() {
  static ScriptedWorld world;
  return world;
}

ScriptedExchange next_exchange(ScriptedWorld& world, fuzz::Input& input) {
  ScriptedExchange ex;
  ScriptedAnswer& s = ex.script;
  const std::uint8_t status_byte = input.byte();
  const std::uint8_t head = input.byte();
  const std::uint8_t end = input.byte();
  const std::uint8_t redirect = input.byte();

  const int hops = redirect % 4 == 3 ? 2 : redirect % 4 == 2 ? 1 : 0;
  for (int i = 0; i < hops; ++i) {
    const std::uint8_t b = input.byte();
    const ScriptedLocation& to = SCRIPTED_LOCATIONS[(b / 5) % SCRIPTED_LOCATIONS.size()];
    RedirectHead hop;
    hop.status = SCRIPTED_REDIRECTS[b % 5];
    hop.reason = "Moved";
    hop.headers = {{"Location", to.text}, {"Content-Length", "0"}};
    s.redirects.push_back(std::move(hop));
    ex.same_origin.push_back(to.same_origin);
  }

  s.status = SCRIPTED_STATUSES[status_byte % SCRIPTED_STATUSES.size()];
  s.reason = SCRIPTED_REASONS[(status_byte >> 5) % SCRIPTED_REASONS.size()];
  auto length = static_cast<ScriptedLength>((head >> 3) & 7);
  const auto extras = static_cast<std::uint8_t>(head >> 6);
  const auto seed = static_cast<std::uint8_t>(end >> 4);
  s.pieces = scripted_pieces(seed);
  // Most answers end whole.
  switch (end & 15) {
    case 4:
      s.ending = Ending::closed_before_head;
      s.failure = SCRIPTED_FAILURES[seed % SCRIPTED_FAILURES.size()];
      break;
    case 5:
      s.ending = Ending::closed_mid_body;
      break;
    case 6:
      s.ending = Ending::hangs;
      break;
    default:
      s.ending = Ending::finished;
  }
  s.body = scripted_carries_no_body(s.status) ? std::string() : std::string(input.rest());
  // A cap is met only by an answer that reaches it whole; a padded body only now and then, as
  // it costs milliseconds. (An answer of exactly the cap, which costs half a second of instrumented
  // parsing, is the unit tests' to show.)
  if ((length == ScriptedLength::huge && s.body.empty()) ||
      (length == ScriptedLength::padded &&
       (extras != 0 || seed % 4 != 0 || scripted_carries_no_body(s.status))))
    length = ScriptedLength::exact;
  if (length == ScriptedLength::huge || length == ScriptedLength::padded)
    s.ending = Ending::finished;
  if (length == ScriptedLength::padded) s.body.resize(SCRIPTED_CAP + 1 + seed, ' ');
  if (s.ending != Ending::finished) s.delivered = std::min(s.body.size(), std::size_t{seed} * 9);

  if (const char* type = SCRIPTED_CONTENT_TYPES[head & 7])
    s.headers.emplace_back("Content-Type", type);
  scripted_extras(s.headers, extras, seed);
  const std::string size = std::to_string(s.body.size());
  switch (length) {
    case ScriptedLength::exact:
    case ScriptedLength::padded:
      ex.declared = s.body.size();
      s.headers.emplace_back("Content-Length", size);
      break;
    case ScriptedLength::exact_spaced:
      ex.declared = s.body.size();
      s.headers.emplace_back("Content-Length", " " + size + " ");
      break;
    case ScriptedLength::chunked:
      s.headers.emplace_back("Transfer-Encoding", "chunked");
      break;
    case ScriptedLength::unstated:
      s.headers.emplace_back("Connection", "close");
      break;
    case ScriptedLength::shorter: {
      ex.declared = s.body.size() / 2;
      s.body.resize(*ex.declared);
      s.delivered = std::min(s.delivered, s.body.size());
      s.headers.emplace_back("Content-Length", std::to_string(*ex.declared));
      break;
    }
    case ScriptedLength::longer:
      ex.declared = s.body.size() + 1 + seed;
      s.headers.emplace_back("Content-Length", std::to_string(*ex.declared));
      break;
    case ScriptedLength::huge:
      ex.declared = SCRIPTED_CAP + 1 + std::size_t{seed} * 1000;
      s.headers.emplace_back("Content-Length", std::to_string(*ex.declared));
      break;
  }

  // Redirects before the answer, none before one that hangs (its end must not race the timer).
  if (s.ending == Ending::hangs) {
    s.redirects.clear();
    ex.same_origin.clear();
  }
  world.client.api->set_timeout(ex.hangs() ? SCRIPTED_HANG_PATIENCE : SCRIPTED_PATIENCE);
  world.board->play(ex.script);
  return ex;
}

Answer answer_seen(const ScriptedExchange& ex, ScriptedWorld& world) {
  const ScriptedAnswer& s = ex.script;
  const std::vector<SentRequest> sent = world.board->sent();
  fuzz::require(sent.size() == 1, "a call sends one request");
  const bool once_only = !sent.front().body_resends;
  for (std::size_t i = 0; i < s.redirects.size(); ++i) {
    const int status = s.redirects[i].status;
    // Following would send a request that must reach the server once a second time.
    if ((status == 307 || status == 308) && once_only)
      return scripted_offline(world, "unexpected_error");
    if (!ex.same_origin[i]) return scripted_offline(world, "unexpected_error");
  }
  switch (s.ending) {
    case Ending::closed_before_head:
      if (s.failure == QNetworkReply::TimeoutError) return scripted_offline(world, "timeout_error");
      if (s.failure == QNetworkReply::SslHandshakeFailedError)
        return scripted_offline(world, "unexpected_error");
      return scripted_offline(world, "connection_error");
    case Ending::closed_mid_body:
      return scripted_offline(world, "connection_error");
    case Ending::hangs:
      return scripted_offline(world, "timeout_error");
    case Ending::finished:
      break;
  }
  if (s.body.size() > SCRIPTED_CAP || (ex.declared && *ex.declared > SCRIPTED_CAP)) {
    Answer a;
    a.status = 0;
    a.too_large = true;
    a.headers = Headers{};
    return a;
  }
  // A body that is not the length its head declared is no answer (204 and 304 have none).
  if (ex.declared && *ex.declared != s.body.size() && s.status != 204 && s.status != 304)
    return scripted_offline(world, "connection_error");
  Answer a;
  a.status = s.status;
  a.body = s.body;
  a.json = fuzz::expected_json(a.body, tarnjson::SERVER_ANSWER);
  a.headers = sent.front().answer_headers;
  return a;
}

}  // namespace backendlink::fuzzing

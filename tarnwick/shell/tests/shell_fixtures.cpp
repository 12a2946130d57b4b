/*
 * Supplies the scripted HTTP answers, the asset folder and the load context that shell tests run
 * on. A test scripts a reply for each path, hands sender() to the code under test and then reads
 * the recorded requests back. One mutex guards both the replies and the record, so requests may
 * come from another thread than the test's.
 */
#include <tarnwick/shell/tests/shell_fixtures.h>

#include <assets/language_keys.h>
#include <tarnwick/shell/language_texts.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace tarnwick::shell::testing {

namespace {

std::string path_of(const std::string& url) {
  const auto scheme = url.find("://");
  const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? "/" : url.substr(slash);
}

void write(const std::filesystem::path& p, const std::string& content) {
  // An output stream does not create folders, so they must exist before the file is opened.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

}  // namespace

void ScriptedSend::answer(const std::string& path, int status, std::string body) {
  std::lock_guard lock(mutex_);
  services::http::Response r;
  r.status = status;
  r.body = std::move(body);
  // Scripting a path again replaces its earlier reply, whether that came from answer() or fail().
  answers_[path] = r;
}

void ScriptedSend::fail(const std::string& path, services::http::Failure failure,
                        std::string error) {
  std::lock_guard lock(mutex_);
  services::http::Response r;
  r.failure = failure;
  r.error = std::move(error);
  answers_[path] = r;
}

// The returned function holds `this`, so this object must outlive each copy of it.
HttpSend ScriptedSend::sender() {
  return [this](const services::http::Request& request) { return respond(request); };
}

services::http::Response ScriptedSend::respond(const services::http::Request& request) {
  std::lock_guard lock(mutex_);
  // Recorded before the lookup, so a request that ends up refused is still counted.
  requests_.push_back(request);
  const auto it = answers_.find(path_of(request.url));
  if (it != answers_.end()) return it->second;
  services::http::Response refused;
  refused.failure = services::http::Failure::network;
  refused.error = "connection refused";
  return refused;
}

std::vector<services::http::Request> ScriptedSend::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> ScriptedSend::paths() const {
  std::vector<std::string> out;
  // requests() takes the lock and returns a copy; locking here as well would deadlock, as the
  // mutex is not recursive.
  for (const auto& r : requests()) out.push_back(r.method + " " + path_of(r.url));
  return out;
}

nlohmann::json language_file(const std::string& lang) {
  nlohmann::json file = nlohmann::json::object();
  auto put = [&](std::string_view key) { file[std::string(key)] = lang + ":" + std::string(key); };
  for (const auto key : assets::LANGUAGE_KEYS) put(key);
  for (const auto key : assets::INITIAL_LANGUAGE_KEYS) put(key);
  // These two keys hold an array and an object instead of plain text. They are set last, so they
  // win over a text put under the same key.
  file["player_level_titles"] = {lang + ":novice", lang + ":adept", lang + ":master"};
  file["suit_names"] = {{"♠", lang + ":spades"}, {"BJ", lang + ":small joker"}};
  return file;
}

void write_assets(const std::filesystem::path& base, const char* version) {
  // A null version leaves data/VERSION out, which gives a test an asset folder without one.
  if (version) write(base / "data/VERSION", version);
  write(base / "fonts/NotoSansSC-Regular.ttf", "regular");
  write(base / "fonts/NotoSansSC-Bold.ttf", "bold");
  write(base / "locales/language_eng.json", language_file("eng").dump());
  write(base / "locales/language_chn.json", language_file("chn").dump());
  write(base / "locales/language.json", "{}");
  for (const char* image : {"icon.png", "empty.png", "cardback.png"})
    write(base / "images" / image, "png");
}

LoadContext desktop_load_context(const std::filesystem::path& data_dir, Environment& env,
                                 platform::DeviceBridge& device) {
  LoadContext ctx;
  // The context keeps the addresses of `env` and `device`, so both must outlive it.
  ctx.env = &env;
  ctx.data_dir = data_dir;
  ctx.home_dir = data_dir / "home";
  std::filesystem::create_directories(ctx.home_dir);
  ctx.platform_name = "linux";
  ctx.device = &device;
  ctx.ca_bundle_path = [] { return std::string("/etc/ssl/certs/ca-certificates.crt"); };
  ctx.probe_timeout = std::chrono::milliseconds(2000);
  return ctx;
}

}  // namespace tarnwick::shell::testing

// Test fixtures of the shell: a scripted answerer for the shell's plain requests, and a small
// asset folder with every file the load locates.
#pragma once

#include <tarnwick/shell/http_send.h>
#include <tarnwick/shell/load_sequence.h>

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tarnwick::shell::testing {

// Answers by the request's path (the part after the host); an unscripted path gets a refused
// connection. Records every request.
class ScriptedSend {
 public:
  void answer(const std::string& path, int status, std::string body = {});
  void fail(const std::string& path, services::http::Failure failure, std::string error = "down");
  HttpSend sender();
  std::vector<services::http::Request> requests() const;
  std::vector<std::string> paths() const;

 private:
  services::http::Response respond(const services::http::Request& request);
  mutable std::mutex mutex_;
  std::map<std::string, services::http::Response> answers_;
  std::vector<services::http::Request> requests_;
};

// The load of a desktop test: its data and home folders under `data_dir`, the scripted
// environment and device, the system's CA bundle and a short probe.
LoadContext desktop_load_context(const std::filesystem::path& data_dir, Environment& env,
                                 platform::DeviceBridge& device);

// A language file with every key the shell reads; each text is "<lang>:<key>".
nlohmann::json language_file(const std::string& lang);

// Writes data/VERSION (when `version` is not null), the two fonts, the language files, and the
// images the load locates, under `base`.
void write_assets(const std::filesystem::path& base, const char* version = "2.5.1\n");

}  // namespace tarnwick::shell::testing

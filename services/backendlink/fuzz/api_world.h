// The API client of the answer targets, in a process of its own: a QCoreApplication, the loopback
// answering server, the HTTP layer and a token source held in memory. Made on first use and
// stopped in order when the process ends.
#pragma once

#include <fuzz/fuzz_input.h>
#include <services/backendlink/backendlink.h>
#include <services/backendlink/fuzz/answering_server.h>
#include <services/backendlink/token_source.h>

#include <QCoreApplication>

#include <memory>
#include <optional>
#include <string>

namespace backendlink::fuzzing {

// Tokens always usable, stored where the target can see what a call stored or cleared.
class HeldTokens : public TokenSource {
 public:
  bool refresh_if_needed() override { return true; }
  std::string access_token() const override { return access; }
  std::string refresh_token() const override { return refresh; }
  void save_tokens(const std::string& a, const std::string& r) override {
    access = a;
    refresh = r;
  }
  void clear_tokens() override {
    access.clear();
    refresh.clear();
  }

  std::string access = "held-access";
  std::string refresh = "held-refresh";
};

struct ApiWorld {
  ApiWorld();
  ~ApiWorld();

  int argc = 1;
  char name[16] = "fuzz";
  char* argv[2] = {name, nullptr};
  QCoreApplication app{argc, argv};
  AnsweringServer server;
  std::shared_ptr<services::http::HttpClient> http;
  HeldTokens tokens;
  std::unique_ptr<Backendlink> api;
};

ApiWorld& api_world();

// An answer cut short is no answer: the API client gives the offline record of a lost connection
// and the call changes nothing.
void check_cut_short(ApiWorld& world);

// One answer of the server's: its status and body, and the value the body must read as.
struct Answer {
  int status = 200;
  std::string body;
  std::optional<Json> json;
  HeadForm form = HeadForm::plain;
  // The whole answer reaches the client (not closed before or inside it).
  bool arrives() const { return carries_answer(form); }

  bool record() const { return json && json->is_object(); }
  bool ok_record() const { return status == 200 && record(); }
  // The member when the body is a record holding it.
  std::optional<Json> member(const char* key) const;
  // The member when it is a text.
  std::optional<std::string> text(const char* key) const;
};

// The answer at the input's front (a byte choosing the status, one the head's form, the rest the
// body), which the world's server sends from now on.
Answer next_answer(ApiWorld& world, fuzz::Input& input);

}  // namespace backendlink::fuzzing

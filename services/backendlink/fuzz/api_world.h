// The API client of the answer targets, in a process of its own: a QCoreApplication, the HTTP
// layer and a token source held in memory, and for the targets that answer through sockets the
// loopback answering server. Made on first use and stopped in order when the process ends.
#pragma once

#include <fuzz/fuzz_input.h>
#include <services/backendlink/backendlink.h>
#include <services/backendlink/fuzz/answering_server.h>
#include <services/backendlink/fuzz/expected_answer.h>
#include <services/backendlink/fuzz/held_tokens.h>

#include <QCoreApplication>

#include <memory>
#include <string>

namespace backendlink::fuzzing {

struct ClientWorld {
  ClientWorld(const std::string& base_url, services::http::Options options);
  ~ClientWorld();

  int argc = 1;
  char name[16] = "fuzz";
  char* argv[2] = {name, nullptr};
  QCoreApplication app{argc, argv};
  std::shared_ptr<services::http::HttpClient> http;
  HeldTokens tokens;
  std::unique_ptr<Backendlink> api;
};

struct ApiWorld {
  ApiWorld();

  AnsweringServer server;
  ClientWorld client;
};

ApiWorld& api_world();

// An answer cut short is no answer: the API client gives the offline record of a lost connection
// and the call changes nothing.
void check_cut_short(ClientWorld& world);

// An answer as the loopback server sends it.
struct SentAnswer {
  Answer answer;
  HeadForm form = HeadForm::plain;
  // The whole answer reaches the client (not closed before or inside it).
  bool arrives() const { return carries_answer(form); }
};

// The answer at the input's front (a byte choosing the status, one the head's form, the rest the
// body), which the world's server sends from now on.
SentAnswer next_answer(ApiWorld& world, fuzz::Input& input);

}  // namespace backendlink::fuzzing

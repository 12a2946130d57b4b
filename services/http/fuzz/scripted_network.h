// A network manager whose every reply plays the answer on its script board, so a fuzz target reads
// thousands of answers a second through the HTTP client's own code, with no socket and no parser
// below it. Given to the client through Options::network_manager.
#pragma once

#include <services/http/fuzz/scripted_answer.h>

#include <QNetworkAccessManager>

#include <functional>
#include <memory>

namespace services::http::scripted {

class ScriptedNetwork : public QNetworkAccessManager {
 public:
  ScriptedNetwork(std::shared_ptr<ScriptBoard> board, QObject* parent);

 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                               QIODevice* outgoing) override;

 private:
  std::shared_ptr<ScriptBoard> board_;
};

// The client's options with its network managers scripted by `board`.
Options scripted_options(std::shared_ptr<ScriptBoard> board);

}  // namespace services::http::scripted

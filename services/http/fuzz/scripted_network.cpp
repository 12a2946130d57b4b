/*
 * Records each request the HTTP client sends and answers it from the script. A fuzz target sets
 * the answer with play(); createRequest() then notes the request on the board and gives a copy of
 * the answer to a new ScriptedReply, which reports its end through record_end(). The board is
 * shared between threads, so its methods lock and hand out copies, not references.
 */
#include <services/http/fuzz/scripted_network.h>
#include <services/http/fuzz/scripted_reply.h>

#include <QIODevice>
#include <QNetworkRequest>

#include <utility>

namespace services::http::scripted {

namespace {

std::string scripted_verb(QNetworkAccessManager::Operation operation,
                          const QNetworkRequest& request) {
  switch (operation) {
    case QNetworkAccessManager::HeadOperation:
      return "HEAD";
    case QNetworkAccessManager::GetOperation:
      return "GET";
    case QNetworkAccessManager::PutOperation:
      return "PUT";
    case QNetworkAccessManager::PostOperation:
      return "POST";
    case QNetworkAccessManager::DeleteOperation:
      return "DELETE";
    default:
      // An operation without a case above carries its verb in this attribute, as Qt sets it for
      // custom requests.
      return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray().toStdString();
  }
}

}  // namespace

void ScriptBoard::play(ScriptedAnswer answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
  sent_.clear();
}

ScriptedAnswer ScriptBoard::answer() const {
  std::lock_guard lock(mutex_);
  return answer_;
}

std::vector<SentRequest> ScriptBoard::sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::size_t ScriptBoard::record(SentRequest request) {
  std::lock_guard lock(mutex_);
  sent_.push_back(std::move(request));
  // The index is the reply's key for record_end(): 0 for the first request after play(), then 1.
  return sent_.size() - 1;
}

void ScriptBoard::record_end(std::size_t index, Headers answer_headers) {
  std::lock_guard lock(mutex_);
  if (index >= sent_.size()) return;  // the board was set again meanwhile
  sent_[index].answer_headers = std::move(answer_headers);
  sent_[index].finished = true;
}

ScriptedNetwork::ScriptedNetwork(std::shared_ptr<ScriptBoard> board, QObject* parent)
    : QNetworkAccessManager(parent), board_(std::move(board)) {}

QNetworkReply* ScriptedNetwork::createRequest(Operation operation, const QNetworkRequest& request,
                                              QIODevice* outgoing) {
  // Qt reads the body as it sends; whether it could send it again is the body's to say.
  if (outgoing != nullptr) outgoing->readAll();
  SentRequest sent;
  sent.verb = scripted_verb(operation, request);
  sent.url = request.url().toString().toStdString();
  // reset() rewinds what readAll() consumed, and fails on a sequential device. A request without a
  // body counts as one that can be sent again.
  sent.body_resends = outgoing == nullptr || outgoing->reset();
  const bool resends = sent.body_resends;
  const std::size_t index = board_->record(std::move(sent));
  // The manager is the parent, so a reply nobody deletes goes with it.
  return new ScriptedReply(board_->answer(), board_, index, operation, request, resends, this);
}

Options scripted_options(std::shared_ptr<ScriptBoard> board) {
  Options options;
  // Every manager this factory makes shares the one board.
  options.network_manager = [board = std::move(board)](QObject* parent) {
    return new ScriptedNetwork(board, parent);
  };
  return options;
}

}  // namespace services::http::scripted

/*
 * Plays the WebSocket side of the fake game server. An upgrade request is judged by its script,
 * the token and the admit hook, then either answered as plain HTTP or passed to a
 * QWebSocketServer, whose signal leads to accept(). Sockets are touched on the server thread,
 * while settings and records are shared with the test thread under one mutex. Public methods
 * therefore either take that mutex or run their work on the server thread, and the waiting ones
 * sleep until a record changes.
 */
#include <testsupport/fakeserver/fake_channels.h>
#include <testsupport/fakeserver/scripted_reply.h>

#include <testsupport/fakeserver/fake_world.h>

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace testsupport {

namespace {

// texts() leaves out frames with exactly this spelling; is_ping() also accepts other spacing.
constexpr const char* PING = R"({"type":"ping"})";
constexpr const char* PONG = R"({"type":"pong"})";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes "+" and percent escapes: "a%20b+c" gives "a b c", and "%41" gives 4 * 16 + 1 = 65, an
// "A". A "%" without two hex digits after it is kept as it stands.
std::string form_decode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out.push_back(' ');
    } else if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 &&
               hex_value(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Without a close frame; what was written before (the upgrade's answer too) still goes out.
void drop_now(QWebSocket* ws) {
  ws->flush();
  ws->abort();
}

// Text that is not JSON is no ping, and neither is an object with further members.
bool is_ping(const QString& text) {
  const auto value = nlohmann::json::parse(text.toStdString(), nullptr, false);
  return value.is_object() && value.size() == 1 && value.value("type", "") == "ping";
}

}  // namespace

ChannelScript ChannelScript::refuse(int status) {
  ChannelScript s;
  s.handshake_status = status;
  return s;
}

// accept() sends the scripted frames before it closes, and a close code takes precedence over a
// drop.
ChannelScript ChannelScript::closing(int code, std::string reason) {
  ChannelScript s;
  s.close_code = code;
  s.close_reason = std::move(reason);
  return s;
}

ChannelScript ChannelScript::dropping() {
  ChannelScript s;
  s.drop = true;
  return s;
}

// Splits before decoding, so an escaped "&" or "=" stays part of its key or value. "a=1&b" gives a
// = "1" and b = "". Empty pieces are skipped, and of a repeated key the first value stays.
std::map<std::string, std::string> parse_query(const std::string& query) {
  std::map<std::string, std::string> out;
  std::size_t start = 0;
  while (start <= query.size()) {
    const auto end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    if (!pair.empty()) {
      const auto eq = pair.find('=');
      const std::string key = form_decode(pair.substr(0, eq));
      const std::string value = eq == std::string::npos ? "" : form_decode(pair.substr(eq + 1));
      out.emplace(key, value);
    }
    start = end + 1;
  }
  return out;
}

// Held by shared pointer from FakeChannels and from both upgrade handlers, so a handler that runs
// after FakeChannels has gone still finds valid state, with `closed` set.
struct FakeChannels::State {
  // Shared with the test thread, under mutex.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool closed = false;
  bool require_token = true;
  std::map<FakeChannel, bool> answer_pings{{FakeChannel::presence, false},
                                           {FakeChannel::table, true}};
  // Used up one per upgrade, ahead of the lasting script in `always`.
  std::map<FakeChannel, std::deque<ChannelScript>> once;
  std::map<FakeChannel, ChannelScript> always;
  std::map<FakeChannel, std::vector<ChannelHandshake>> handshakes;
  std::map<FakeChannel, std::vector<ChannelFrame>> frames;
  std::map<FakeChannel, std::vector<int>> closes;
  // Kept beside `live` because the test thread may read this count under the mutex, but not the
  // socket list.
  std::map<FakeChannel, std::size_t> open;

  // Server thread only. Every object below is a child of `root`.
  std::unique_ptr<QObject> root;
  // Filled on first use by server_of(), so that the objects are created on the server thread.
  std::map<FakeChannel, QWebSocketServer*> servers;
  // Scripts and peers of upgrades under way.
  std::map<FakeChannel, std::deque<std::pair<ChannelScript, ChannelPeer>>> upgrading;
  // In order of acceptance, so the last entry is the newest connection.
  std::map<FakeChannel, std::vector<std::pair<ChannelPeer, QWebSocket*>>> live;
  ChannelHooks hooks;  // under mutex
  // The last number given out; numbers start at 1 and are not reused after a close.
  std::map<FakeChannel, int> connections;

  // Takes the next one-time script if there is one, else the lasting script, else a default one.
  ChannelScript next_script(FakeChannel channel) {
    std::lock_guard lock(mutex);
    auto& queued = once[channel];
    if (!queued.empty()) {
      ChannelScript s = std::move(queued.front());
      queued.pop_front();
      return s;
    }
    const auto it = always.find(channel);
    return it == always.end() ? ChannelScript{} : it->second;
  }

  // Changes a record under the mutex and then wakes the waiters. Notifying after the unlock lets a
  // woken thread take the mutex at once. `change` must not lock the mutex itself.
  template <class F>
  void record(F&& change) {
    {
      std::lock_guard lock(mutex);
      change();
    }
    changed.notify_all();
  }

  QWebSocket* newest(FakeChannel channel) {
    auto& list = live[channel];
    return list.empty() ? nullptr : list.back().second;
  }

  // The server gets its sockets from upgrade() through handleConnection(). With `root` as the
  // receiver, the connection to accept() ends when `root` is destroyed.
  QWebSocketServer* server_of(FakeChannel channel) {
    if (!root) root = std::make_unique<QObject>();
    QWebSocketServer*& server = servers[channel];
    if (server == nullptr) {
      server = new QWebSocketServer(QStringLiteral("fake-game-server"),
                                    QWebSocketServer::NonSecureMode, root.get());
      QObject::connect(server, &QWebSocketServer::newConnection, root.get(),
                       [this, channel] { accept(channel); });
    }
    return server;
  }

  // Settles the status in a fixed order: the script's status, then 401 for a missing user, then
  // the admit hook, then a hang. Each of the two middle steps applies while the status is still
  // 101, so a scripted 503 is sent without asking the hook, and a request without a user doesn't
  // reach it when tokens are required.
  void upgrade(FakeGameServer& fake, FakeChannel channel, QTcpSocket* socket,
               const HttpRequest& handshake) {
    if (!root) root = std::make_unique<QObject>();
    // From here `root` owns the socket, so even one left hanging is freed by shut_down().
    socket->setParent(root.get());
    bool refuse_all = false;
    {
      std::lock_guard lock(mutex);
      refuse_all = closed;
    }
    if (refuse_all) {
      socket->abort();
      socket->deleteLater();
      return;
    }
    ChannelScript script = next_script(channel);
    int status = script.handshake_status;
    ChannelPeer peer;
    peer.user_id = token_user(fake, handshake);
    peer.path = handshake.path;
    if (status == 101 && require_token_now() && !peer.user_id) status = 401;
    // The hook is called on a copy, without the mutex, so it may use methods that lock it.
    if (const ChannelHooks h = current_hooks(); status == 101 && h.admit)
      status = h.admit(channel, peer);
    // Status 0 stands for no answer and overrides whatever was decided above.
    if (script.hang) status = 0;
    // Recorded before anything is sent, so a client that has its answer can rely on the handshake
    // being listed.
    record([&] {
      handshakes[channel].push_back({handshake, parse_query(handshake.query), status});
    });
    if (status == 0) return;  // the socket stays open, unanswered, until the end
    if (status != 101) {
      const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " +
                                 reason_phrase(status) +
                                 "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      socket->write(answer.data(), static_cast<qint64>(answer.size()));
      // Connected before the disconnect is requested, so the signal can't be missed; the written
      // answer still goes out first.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      socket->disconnectFromHost();
      return;
    }
    // Queued before the handover, because accept() takes the script and peer from here.
    upgrading[channel].emplace_back(std::move(script), std::move(peer));
    server_of(channel)->handleConnection(socket);
  }

  bool require_token_now() const {
    std::lock_guard lock(mutex);
    return require_token;
  }

  // Looks the user up inside with_world(), where the world may be read. An empty result leads to
  // 401 when tokens are required.
  static std::optional<int> token_user(FakeGameServer& fake, const HttpRequest& handshake) {
    std::optional<int> user;
    fake.with_world([&](FakeWorld& world) { user = world.signed_in_user(handshake); });
    return user;
  }

  ChannelHooks current_hooks() const {
    std::lock_guard lock(mutex);
    return hooks;
  }

  // Sets up each upgraded connection: number, lists, signal handlers, opened hook, scripted
  // frames, and last the scripted close or drop. The loop drains the server, since several
  // connections may be pending by the time it runs.
  void accept(FakeChannel channel) {
    QWebSocketServer* server = servers[channel];
    while (QWebSocket* ws = server->nextPendingConnection()) {
      ws->setParent(root.get());
      ChannelScript script;
      ChannelPeer peer;
      // Connections are matched to their upgrades first in, first out.
      if (auto& queued = upgrading[channel]; !queued.empty()) {
        script = std::move(queued.front().first);
        peer = std::move(queued.front().second);
        queued.pop_front();
      }
      const int id = ++connections[channel];
      peer.connection = id;
      live[channel].emplace_back(peer, ws);
      record([&] { ++open[channel]; });
      // The handler holds its own copy of the peer, so it doesn't depend on the entry in `live`.
      QObject::connect(
          ws, &QWebSocket::textMessageReceived, root.get(),
          [this, channel, id, ws, peer](const QString& text) {
            // The frame is recorded before the pong and the hook, so whatever they set off finds
            // it already there.
            record([&] { frames[channel].push_back({id, text.toStdString(), false}); });
            bool answer = false;
            {
              // Read for each message, so set_answer_pings() also affects connections already
              // open.
              std::lock_guard lock(mutex);
              answer = answer_pings[channel];
            }
            if (answer && is_ping(text)) ws->sendTextMessage(QString::fromLatin1(PONG));
            if (const ChannelHooks h = current_hooks(); h.received)
              h.received(channel, peer, text.toStdString());
          });
      QObject::connect(
          ws, &QWebSocket::binaryMessageReceived, root.get(),
          [this, channel, id](const QByteArray& bytes) {
            record([&] { frames[channel].push_back({id, bytes.toStdString(), true}); });
          });
      // Must be connected before the scripted close or drop below, or ended() could miss the end
      // of the connection.
      QObject::connect(ws, &QWebSocket::disconnected, root.get(),
                       [this, channel, ws] { ended(channel, ws); });
      if (const ChannelHooks h = current_hooks(); h.opened) h.opened(channel, peer);
      for (const std::string& frame : script.frames)
        ws->sendTextMessage(QString::fromStdString(frame));
      if (script.close_code) {
        ws->close(static_cast<QWebSocketProtocol::CloseCode>(*script.close_code),
                  QString::fromStdString(script.close_reason));
      } else if (script.drop) {
        drop_now(ws);
      }
    }
  }

  // Takes a finished connection out of the list and records its close code. A socket no longer
  // listed is ignored, so one connection is not counted twice.
  void ended(FakeChannel channel, QWebSocket* ws) {
    auto& list = live[channel];
    const auto it =
        std::find_if(list.begin(), list.end(), [ws](const auto& e) { return e.second == ws; });
    if (it == list.end()) return;
    // Copied because the erase destroys the entry and the hook still needs the peer.
    const ChannelPeer peer = it->first;
    list.erase(it);
    const int code = static_cast<int>(ws->closeCode());
    // Both change under one lock, so a waiter doesn't see the count drop without its close code.
    record([&] {
      --open[channel];
      closes[channel].push_back(code);
    });
    // The socket is still emitting its signal here, so it can't be deleted directly.
    ws->deleteLater();
    if (const ChannelHooks h = current_hooks(); h.closed) h.closed(channel, peer);
  }

  // Gives null once the connection has ended, which callers treat as nothing to do.
  QWebSocket* by_connection(FakeChannel channel, int connection) {
    for (auto& [peer, ws] : live[channel])
      if (peer.connection == connection) return ws;
    return nullptr;
  }

  // Server thread: closes every connection and frees every object.
  void shut_down() {
    for (auto& [channel, list] : live) {
      for (auto& [id, ws] : list) {
        // Disconnected first, because abort() could otherwise call ended(), which erases from the
        // list being walked and calls the closed hook.
        QObject::disconnect(ws, nullptr, root.get(), nullptr);
        ws->abort();
      }
      list.clear();
    }
    // Deletes the servers and sockets as children of `root`; the server pointers are cleared next
    // because they now dangle.
    root.reset();
    servers.clear();
  }

  // The condition is checked with the mutex held, so it may read the records directly but must not
  // lock again. On a timeout the result is the condition's last value.
  template <class Pred>
  bool wait(std::chrono::milliseconds timeout, Pred done) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, done);
  }
};

FakeChannels::FakeChannels(FakeGameServer& server)
    : server_(server), state_(std::make_shared<State>()) {
  for (const auto& [prefix, channel] : {std::pair{"/ws/presence/", FakeChannel::presence},
                                        std::pair{"/ws/gametable/", FakeChannel::table}}) {
    // The handler copies the shared pointer but refers to the server, which therefore has to
    // outlive its handlers.
    server_.set_upgrade_handler(prefix, [state = state_, &server, channel = channel](
                                            QTcpSocket* socket, const HttpRequest& handshake) {
      state->upgrade(server, channel, socket, handshake);
    });
  }
}

// Sets `closed` first, so an upgrade arriving during or after the shutdown is aborted instead of
// creating new objects.
FakeChannels::~FakeChannels() {
  {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
  }
  // Stays false if the server thread did not run the work, in which case it is done on this
  // thread.
  bool done = false;
  server_.run_on_server_thread([&] {
    state_->shut_down();
    done = true;
  });
  if (!done) state_->shut_down();  // the server thread has already ended
}

// Hooks are fetched anew for each event, so the change also reaches connections already open.
void FakeChannels::set_hooks(ChannelHooks hooks) {
  std::lock_guard lock(state_->mutex);
  state_->hooks = std::move(hooks);
}

std::vector<ChannelPeer> FakeChannels::peers(FakeChannel channel) const {
  std::vector<ChannelPeer> out;
  // The lambda fills a local by reference, so this relies on the call returning after the lambda
  // has finished.
  server_.run_on_server_thread([&] {
    for (const auto& [peer, ws] : state_->live[channel]) out.push_back(peer);
  });
  return out;
}

void FakeChannels::send_to(FakeChannel channel, int connection, const std::string& text) {
  server_.run_on_server_thread([&] {
    if (QWebSocket* ws = state_->by_connection(channel, connection))
      ws->sendTextMessage(QString::fromStdString(text));
  });
}

void FakeChannels::drop_connection(FakeChannel channel, int connection) {
  server_.run_on_server_thread([&] {
    if (QWebSocket* ws = state_->by_connection(channel, connection)) drop_now(ws);
  });
}

void FakeChannels::set_require_token(bool required) {
  std::lock_guard lock(state_->mutex);
  state_->require_token = required;
}

void FakeChannels::set_answer_pings(FakeChannel channel, bool answer) {
  std::lock_guard lock(state_->mutex);
  state_->answer_pings[channel] = answer;
}

// Replaces the lasting script; queued one-time scripts still go first. Connections already
// accepted keep what they were given.
void FakeChannels::script(FakeChannel channel, ChannelScript script) {
  std::lock_guard lock(state_->mutex);
  state_->always[channel] = std::move(script);
}

void FakeChannels::script_once(FakeChannel channel, ChannelScript script) {
  std::lock_guard lock(state_->mutex);
  state_->once[channel].push_back(std::move(script));
}

void FakeChannels::send_text(FakeChannel channel, const std::string& text) {
  server_.run_on_server_thread([&] {
    if (QWebSocket* ws = state_->newest(channel)) ws->sendTextMessage(QString::fromStdString(text));
  });
}

// The size is passed along, so zero bytes inside the data are sent too.
void FakeChannels::send_binary(FakeChannel channel, const std::string& bytes) {
  server_.run_on_server_thread([&] {
    if (QWebSocket* ws = state_->newest(channel))
      ws->sendBinaryMessage(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  });
}

// Sends the whole burst in one go on the server thread, where `make` is called too, with 0 to
// count - 1. Nothing is made when no connection is open.
void FakeChannels::send_texts(FakeChannel channel, std::size_t count,
                              const std::function<std::string(std::size_t)>& make) {
  server_.run_on_server_thread([&] {
    QWebSocket* ws = state_->newest(channel);
    if (ws == nullptr) return;
    for (std::size_t i = 0; i < count; ++i) ws->sendTextMessage(QString::fromStdString(make(i)));
  });
}

// Starts a regular close with a code and reason, unlike drop(), which sends no close frame.
void FakeChannels::close(FakeChannel channel, int code, const std::string& reason) {
  server_.run_on_server_thread([&] {
    if (QWebSocket* ws = state_->newest(channel))
      ws->close(static_cast<QWebSocketProtocol::CloseCode>(code), QString::fromStdString(reason));
  });
}

void FakeChannels::drop(FakeChannel channel) {
  server_.run_on_server_thread([&] {
    if (QWebSocket* ws = state_->newest(channel)) drop_now(ws);
  });
}

std::vector<ChannelHandshake> FakeChannels::handshakes(FakeChannel channel) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->handshakes.find(channel);
  return it == state_->handshakes.end() ? std::vector<ChannelHandshake>{} : it->second;
}

std::vector<ChannelFrame> FakeChannels::frames(FakeChannel channel) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->frames.find(channel);
  return it == state_->frames.end() ? std::vector<ChannelFrame>{} : it->second;
}

// Works on the copy frames() returns, so the mutex is not held while filtering.
std::vector<std::string> FakeChannels::texts(FakeChannel channel) const {
  std::vector<std::string> out;
  for (const ChannelFrame& f : frames(channel))
    if (!f.binary && f.data != PING) out.push_back(f.data);
  return out;
}

std::size_t FakeChannels::open_connections(FakeChannel channel) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->open.find(channel);
  return it == state_->open.end() ? 0 : it->second;
}

std::vector<int> FakeChannels::close_codes(FakeChannel channel) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->closes.find(channel);
  return it == state_->closes.end() ? std::vector<int>{} : it->second;
}

// The open count stays, as it describes connections that still exist. Waits for handshakes, frames
// or closes count from zero again afterwards.
void FakeChannels::clear_record() {
  std::lock_guard lock(state_->mutex);
  state_->handshakes.clear();
  state_->frames.clear();
  state_->closes.clear();
}

// Refused and unanswered upgrades count too, since each is recorded with its status.
bool FakeChannels::wait_for_handshakes(FakeChannel channel, std::size_t count,
                                       std::chrono::milliseconds timeout) const {
  return state_->wait(timeout, [&] { return state_->handshakes[channel].size() >= count; });
}

// Counts pings and binary frames as well, so the number can be higher than what texts() returns.
bool FakeChannels::wait_for_frames(FakeChannel channel, std::size_t count,
                                   std::chrono::milliseconds timeout) const {
  return state_->wait(timeout, [&] { return state_->frames[channel].size() >= count; });
}

bool FakeChannels::wait_for_open(FakeChannel channel, std::size_t count,
                                 std::chrono::milliseconds timeout) const {
  // Tests for equality, so a count of 0 waits until every connection has ended; a channel not yet
  // used counts as 0.
  return state_->wait(timeout, [&] { return state_->open[channel] == count; });
}

bool FakeChannels::wait_for_closes(FakeChannel channel, std::size_t count,
                                   std::chrono::milliseconds timeout) const {
  return state_->wait(timeout, [&] { return state_->closes[channel].size() >= count; });
}

}  // namespace testsupport

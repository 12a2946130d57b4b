/*
 * Drives the reconnect loop: pass() checks token and session, open_connection() starts a socket,
 * and finish_attempt() asks the policy whether to wait for another pass or to end the run. ws_ is
 * the current connection, or null; a socket this client is closing moves to closing_ and no longer
 * affects the loop. The stop and restart flags are shared with other threads and are read and
 * written under core_.control_, which must be free when the methods here are called. The thread
 * quits once the run has ended and closing_ is empty, unless a restart is pending.
 */
#include <services/livewire/channel_worker.h>
#include <services/livewire/frame_text.h>
#include <services/livewire/plain_channel.h>
#include <services/livewire/tls_context.h>
#include <tarnlog/logger.h>

#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QWebSocket>

#include <cstring>
#include <random>
#include <utility>

namespace livewire {

namespace {

// The pong watchdog closes a connection whose last answer is older than this many heartbeat
// intervals.
constexpr double PONG_LIMIT_INTERVALS = 2.2;

// Each thread has its own engine, so drawing a number needs no lock.
double random_unit() {
  thread_local std::mt19937 engine{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

constexpr int CLOSE_NORMAL = 1000;
constexpr int CLOSE_GOING_AWAY = 1001;

QString to_qstring(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

ChannelCore::Worker::Worker(ChannelCore& core) : core_(core), kind_(core.policy_.kind()) {}

ChannelCore::Worker::~Worker() {
  // The sockets are children of this object and go with it; their timers first.
  back_off_.reset();
  heartbeat_.reset();
  opening_.reset();
  closing_.clear();
}

// Takes control_, which is not recursive, so a caller that already holds it would deadlock.
bool ChannelCore::Worker::stopping() const {
  std::lock_guard lock(core_.control_);
  // A pending restart ends this run too; end_run then begins the next at once.
  return core_.stop_requested_ || core_.hard_stop_ || core_.restart_pending_;
}

void ChannelCore::Worker::set_hard_stop() {
  std::lock_guard lock(core_.control_);
  // A start that came meanwhile asked for a new run; the give-up ends only this one.
  if (!core_.restart_pending_) core_.hard_stop_ = true;
}

void ChannelCore::Worker::begin_run() {
  {
    std::lock_guard lock(core_.control_);
    core_.restart_pending_ = false;
    // Taken under the same lock that clears the restart flag, so the run and the generation that
    // enqueue() compares with belong together.
    generation_ = core_.generation_;
  }
  ending_ = false;
  queue_.clear();
  back_off_.reset();
  delay_ = core_.timing_.reconnect_base_delay;
  // Called after the lock is released, because pass() takes it again through stopping().
  pass();
}

void ChannelCore::Worker::on_wake() {
  bool restart = false;
  bool stop = false;
  {
    std::lock_guard lock(core_.control_);
    restart = core_.restart_pending_;
    stop = core_.stop_requested_ || core_.hard_stop_;
  }
  if (restart) {
    // The old socket finishes its close by itself in closing_; the new run does not wait for it.
    if (ws_) close_socket();
    begin_run();
    return;
  }
  if (!stop) return;
  if (ws_) {
    close_socket();
    // The normal end leads through wait_then_pass(), which sees the stop and starts no timer, to
    // pass() and from there to end_run().
    finish_attempt(ConnectionEnd::normal_end());
  } else if (back_off_) {
    back_off_.reset();
    pass();
  }
}

// Without an open connection the frame stays queued, and it outlives reconnects within the same
// run.
void ChannelCore::Worker::enqueue(std::uint64_t generation, std::string frame) {
  if (generation != generation_) {
    TARN_LOG_DEBUG("{}: a frame for an earlier run was dropped", core_.name_);
    return;
  }
  queue_.push_back(std::move(frame));
  drain();
}

void ChannelCore::Worker::pass() {
  if (stopping()) {
    end_run();
    return;
  }
  core_.emit_status("connecting");
  switch (core_.policy_.check_token()) {
    case TokenCheck::usable:
      break;
    case TokenCheck::refused:
      // Given up before the status goes out, so that its receiver sees the channel ended.
      set_hard_stop();
      core_.emit_status("auth_failed");
      end_run();
      return;
    case TokenCheck::unavailable:
      core_.emit_status(core_.policy_.failure_status());
      wait_then_pass();
      return;
  }
  if (!core_.policy_.ensure_session()) {
    core_.emit_status("error: no session");
    wait_then_pass();
    return;
  }
  // The blocking steps above may have outlasted a stop.
  if (stopping()) {
    end_run();
    return;
  }
  open_connection();
}

// A stop skips the wait and goes to pass(), which ends the run, so no timer has to run out first.
void ChannelCore::Worker::wait_then_pass() {
  if (stopping()) {
    pass();
    return;
  }
  const double u = core_.setup_.jitter ? core_.setup_.jitter() : random_unit();
  back_off_ = core_.clock_->start_timer(this, TimerUse::back_off, jittered_wait(delay_, u), [this] {
    back_off_.reset();
    // The delay grows after the wait and from the unshortened value. With a base of 1 and u = 0.5
    // the first two waits are 0.875 and 1.75 seconds, from delays of 1 and 2.
    delay_ = next_backoff(delay_, core_.timing_.reconnect_max_delay);
    pass();
  });
}

void ChannelCore::Worker::open_connection() {
  std::string url;
  HeaderPairs headers;
  std::optional<QSslConfiguration> tls;
  try {
    url = core_.policy_.build_url();
    headers = core_.policy_.build_headers();
    if (url.rfind("wss://", 0) == 0) tls = make_tls_configuration(core_.setup_.ca_bundle_path);
  } catch (const std::exception& e) {
    // The false keeps the reason out of the warning log; status and back-off follow as for other
    // failures.
    finish_attempt(ConnectionEnd::failed_with(e.what()), false);
    return;
  }
  if (const std::string refusal = plain_channel_refusal(url); !refusal.empty()) {
    finish_attempt(ConnectionEnd::failed_with(refusal), true);
    return;
  }
  // Strict parsing makes a malformed address invalid, where the tolerant default would try to
  // repair it.
  const QUrl address = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
  if (!address.isValid()) {
    finish_attempt(ConnectionEnd::failed_with("the channel address is not valid"), false);
    return;
  }
  QNetworkRequest request(address);
  for (const auto& [name, value] : headers)
    request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));

  auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  // The handlers below compare with ws_ and read these fields, so they are set afresh before the
  // socket opens.
  ws_ = ws;
  opened_ = false;
  server_closed_ = false;
  last_error_.clear();
  // A message can arrive as one frame or as several, so both sizes are limited.
  ws->setMaxAllowedIncomingMessageSize(core_.setup_.max_message_bytes);
  ws->setMaxAllowedIncomingFrameSize(core_.setup_.max_message_bytes);
  if (tls) ws->setSslConfiguration(*tls);
  QObject::connect(ws, &QWebSocket::connected, this, [this] { on_connected(); });
  QObject::connect(ws, &QWebSocket::textMessageReceived, this,
                   [this](const QString& m) { on_text(m.toStdString()); });
  QObject::connect(ws, &QWebSocket::binaryMessageReceived, this,
                   [this](const QByteArray& b) { on_binary(b.toStdString()); });
  // Sockets this client closes are disconnected from here first, so a close that is announced
  // here came from the server (or from the client's own protocol check).
  QObject::connect(ws, &QWebSocket::aboutToClose, this, [this] { server_closed_ = true; });
  QObject::connect(ws, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                   [this, ws] { on_socket_error(ws); });
  QObject::connect(ws, &QWebSocket::disconnected, this, [this, ws] { on_disconnected(ws); });
  opening_ = core_.clock_->start_timer(this, TimerUse::opening, core_.setup_.open_timeout, [this] {
    opening_.reset();
    if (ws_ && !opened_)
      finish_connection(ConnectionEnd::failed_with("the opening handshake timed out"));
  });
  // Opened last, when the handlers and the deadline are in place.
  ws->open(request);
}

void ChannelCore::Worker::on_connected() {
  opened_ = true;
  opening_.reset();
  // Set before the status goes out, so is_connected() is already true when its receiver asks.
  core_.connected_.store(true);
  opened_at_ = core_.clock_->now();
  // Gives the watchdog a starting point, so a server that never answers is noticed too.
  note_pong();
  core_.emit_status("connected");
  if (std::string frame = core_.policy_.frame_after_connect(); !frame.empty())
    queue_.push_back(std::move(frame));
  // Must come before drain(): a failed send there ends the connection and clears the heartbeat,
  // and starting it afterwards would leave a timer without a connection.
  start_heartbeat();
  drain();
}

void ChannelCore::Worker::on_text(const std::string& text) {
  on_reading(read_text_frame(text, kind_));
}

void ChannelCore::Worker::on_binary(const std::string& bytes) {
  on_reading(read_binary_frame(bytes, kind_));
}

void ChannelCore::Worker::on_reading(FrameReading reading) {
  switch (reading.kind) {
    case FrameReading::Kind::nothing:
      return;
    case FrameReading::Kind::pong:
      note_pong();
      return;
    case FrameReading::Kind::event:
      // The presence channel hands its pongs on as events, and they keep its watchdog fed too.
      if (reading.type == "pong") note_pong();
      if (!core_.emit_event(std::move(reading.type), std::move(reading.data))) {
        // The GUI thread is far behind: the connection goes, and the next one starts afresh
        // (the table asks for its whole state when it opens).
        finish_connection(ConnectionEnd::failed_with(
            std::to_string(core_.setup_.max_pending_events) +
            " events are waiting for the GUI thread; the connection is dropped"));
      }
      return;
  }
}

void ChannelCore::Worker::on_socket_error(QWebSocket* ws) {
  if (ws != ws_) return;
  last_error_ = ws->errorString().toStdString();
  // A connection that never opened may end without a disconnected signal; look once the
  // socket has settled.
  QMetaObject::invokeMethod(
      this,
      [this, socket = QPointer<QWebSocket>(ws)] {
        // By now the socket may be deleted, replaced or already handled by on_disconnected(); then
        // there is nothing left to end.
        if (socket && socket == ws_ && socket->state() == QAbstractSocket::UnconnectedState)
          on_disconnected(socket);
      },
      Qt::QueuedConnection);
}

void ChannelCore::Worker::on_disconnected(QWebSocket* ws) {
  if (ws != ws_) return;
  if (!opened_) {
    // The client's error text is the one source of the HTTP status: a text with "http status code:
    // 403 (Forbidden)" becomes a refused end with 403, and a text without a status becomes a
    // failed one.
    const auto status = handshake_status_from_error(last_error_);
    if (status) {
      finish_connection(ConnectionEnd::refused_with(status, last_error_));
    } else {
      finish_connection(ConnectionEnd::failed_with(
          last_error_.empty() ? "the connection closed before the handshake" : last_error_));
    }
    return;
  }
  if (!server_closed_) {
    // Without a close frame the client still reports the normal code; this was a drop.
    finish_connection(ConnectionEnd::closed_with(CLOSE_ABNORMAL, ""));
    return;
  }
  // Code and reason are read from the socket before finish_connection() aborts it.
  const int code = static_cast<int>(ws->closeCode());
  if (code == CLOSE_NORMAL || code == CLOSE_GOING_AWAY) {
    finish_connection(ConnectionEnd::normal_end());
  } else {
    finish_connection(ConnectionEnd::closed_with(code, ws->closeReason().toStdString()));
  }
}

// Taking ws_ out first makes a second call for the same connection do nothing. The signals are cut
// before abort(), so its own disconnected signal does not come back here. Deletion is deferred
// because this may run inside a handler of that very socket.
void ChannelCore::Worker::finish_connection(const ConnectionEnd& end) {
  QWebSocket* ws = std::exchange(ws_, nullptr);
  if (ws == nullptr) return;
  QObject::disconnect(ws, nullptr, this, nullptr);
  ws->abort();
  ws->deleteLater();
  opening_.reset();
  heartbeat_.reset();
  core_.connected_.store(false);
  finish_attempt(end);
}

void ChannelCore::Worker::finish_attempt(const ConnectionEnd& end, bool report_failure) {
  if (report_failure && end.kind == ConnectionEnd::Kind::failed) {
    TARN_LOG_WARN("{}: connection failed: {}", core_.name_, end.reason);
  }
  const EndingOutcome outcome = core_.policy_.outcome(end);
  // Asked on every path, because lasted() also clears the opening time; otherwise a later attempt
  // that never opened could count as healthy.
  const bool healthy = lasted();
  switch (outcome.after) {
    case EndingOutcome::After::back_off_from_start:
      // A server that closes each connection normally at once would otherwise be asked again
      // every second for ever.
      if (healthy) delay_ = core_.timing_.reconnect_base_delay;
      if (!outcome.status.empty()) core_.emit_status(outcome.status);
      wait_then_pass();
      return;
    // The delay is not reset here, however long the connection lasted; it goes on from where it
    // stood.
    case EndingOutcome::After::back_off:
      core_.emit_status(outcome.status);
      wait_then_pass();
      return;
    case EndingOutcome::After::stop:
      // Set before the status goes out, as after a refused token, so that its receiver sees the
      // channel ended.
      set_hard_stop();
      core_.emit_status(outcome.status);
      end_run();
      return;
    case EndingOutcome::After::kicked:
      core_.emit_status(outcome.status);
      core_.emit_kicked(end.reason.empty() ? "kicked" : end.reason, end.close_code);
      set_hard_stop();
      core_.policy_.forget_session();
      end_run();
      return;
  }
}

// Does not decide what follows: the caller must start a new run or call finish_attempt(). A socket
// that is not fully open has no closing handshake to make and is aborted at once.
void ChannelCore::Worker::close_socket() {
  QWebSocket* ws = std::exchange(ws_, nullptr);
  if (ws == nullptr) return;
  QObject::disconnect(ws, nullptr, this, nullptr);
  opening_.reset();
  heartbeat_.reset();
  core_.connected_.store(false);
  if (!opened_ || ws->state() != QAbstractSocket::ConnectedState) {
    ws->abort();
    ws->deleteLater();
    return;
  }
  QObject::connect(ws, &QWebSocket::disconnected, this, [this, ws] { release_closing(ws); });
  // Entered before close(), since release_closing() ignores a socket it does not find here.
  // Whichever comes first, the disconnect or the deadline, releases it.
  closing_[ws] = core_.clock_->start_timer(this, TimerUse::closing, core_.setup_.close_timeout,
                                           [this, ws] { release_closing(ws); });
  ws->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void ChannelCore::Worker::release_closing(QWebSocket* ws) {
  // Removing the entry makes the later of the two triggers do nothing.
  auto node = closing_.extract(ws);
  if (node.empty()) return;
  QObject::disconnect(ws, nullptr, this, nullptr);
  ws->abort();
  ws->deleteLater();
  // A run that has ended may have been waiting for just this socket.
  maybe_quit();
}

void ChannelCore::Worker::drain() {
  // ws_ is looked at again for each frame, as the connection can end between two sends. Frames
  // left over wait for the next connection.
  while (ws_ && opened_ && ws_->isValid() && !queue_.empty()) {
    const std::string frame = std::move(queue_.front());
    queue_.pop_front();
    // Both sides count UTF-8 bytes, not characters: a two-byte letter counts as two.
    if (ws_->sendTextMessage(to_qstring(frame)) < static_cast<qint64>(frame.size())) {
      finish_connection(ConnectionEnd::failed_with("a frame could not be sent"));
      return;
    }
  }
}

// Covers one interval; on_heartbeat() starts the next, so a beat that ends the connection leaves
// none running.
void ChannelCore::Worker::start_heartbeat() {
  heartbeat_ = core_.clock_->start_timer(this, TimerUse::heartbeat, core_.timing_.ping_interval,
                                         [this] { on_heartbeat(); });
}

void ChannelCore::Worker::on_heartbeat() {
  heartbeat_.reset();
  // When a stop or restart is pending, no ping goes out and no new beat is set; on_wake() closes
  // the socket.
  if (!ws_ || !opened_ || !ws_->isValid() || stopping()) return;
  if (ws_->sendTextMessage(QString::fromLatin1(PING_FRAME)) <
      static_cast<qint64>(std::strlen(PING_FRAME))) {
    finish_connection(ConnectionEnd::failed_with("the heartbeat could not be sent"));
    return;
  }
  // With an interval of 30 the limit is 66 seconds. If nothing answers after the opening at 0, the
  // beats at 30 and 60 pass and the one at 90 closes the connection.
  if (last_pong_ &&
      core_.clock_->now() - *last_pong_ > core_.timing_.ping_interval * PONG_LIMIT_INTERVALS) {
    TARN_LOG_DEBUG("{}: no answer to the heartbeat; closing the connection", core_.name_);
    close_socket();
    // Counts as a normal end, so both shown outcome functions report no error status, and a
    // connection that lasted gets the first back-off wait again.
    finish_attempt(ConnectionEnd::normal_end());
    return;
  }
  start_heartbeat();
}

void ChannelCore::Worker::note_pong() { last_pong_ = core_.clock_->now(); }

// The threshold is the longest back-off wait: with 30 seconds, a connection that was up for 30
// counts and one of 29 does not. An attempt that never opened has no time and gives false.
bool ChannelCore::Worker::lasted() {
  const std::optional<double> opened = std::exchange(opened_at_, std::nullopt);
  return opened && core_.clock_->now() - *opened >= core_.timing_.reconnect_max_delay;
}

void ChannelCore::Worker::end_run() {
  {
    std::lock_guard lock(core_.control_);
    // A restart that came in before this check turns the end into a new run. begin_run() is called
    // below, outside the lock, because it takes the lock itself.
    if (!core_.restart_pending_) {
      ending_ = true;
    }
  }
  if (!ending_) {
    begin_run();
    return;
  }
  back_off_.reset();
  heartbeat_.reset();
  // Frames not sent by the end of the run are dropped.
  queue_.clear();
  maybe_quit();
}

void ChannelCore::Worker::maybe_quit() {
  // Quitting with a close under way would stop the event loop that its handshake and deadline
  // need; release_closing() calls again after each socket.
  if (!ending_ || !closing_.empty()) return;
  {
    std::lock_guard lock(core_.control_);
    // The check and the change of state_ share one lock, so a restart asked under control_ is
    // either seen here or finds the state already ended, and cannot be lost in between.
    if (!core_.restart_pending_) {
      core_.state_ = ThreadState::ended;
      QThread::currentThread()->quit();
      return;
    }
  }
  // The restart came while the last sockets were closing, so the same thread carries on with a new
  // run.
  begin_run();
}

}  // namespace livewire

// The game server's two websocket channels on the fake server's port: the presence channel
// ("/ws/presence/") and the table channels ("/ws/gametable/<id>/"). The handshake is checked (a
// bearer token the server issued, unless switched off) and recorded; each new connection follows
// its script (refuse the upgrade with a status, never answer it, send frames, close with a code,
// drop); a test can act on the newest open connection; the table channel answers each ping with a
// pong (switchable per channel); every frame received is recorded.
#pragma once

#include <testsupport/fakeserver/fake_game_server.h>
#include <testsupport/fakeserver/http_request_parser.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

enum class FakeChannel { presence, table };

// What the server does with one new connection of a channel.
struct ChannelScript {
  int handshake_status = 101;       // any other status refuses the upgrade with it
  bool hang = false;                // the upgrade is never answered
  std::vector<std::string> frames;  // text frames sent once the connection is open
  std::optional<int> close_code;    // then closed with this code and reason
  std::string close_reason;
  bool drop = false;  // then dropped without a close frame

  static ChannelScript refuse(int status);
  static ChannelScript closing(int code, std::string reason = "");
  static ChannelScript dropping();
};

struct ChannelHandshake {
  HttpRequest request;
  std::map<std::string, std::string> query;  // decoded, first value of each key
  int status = 101;                          // what the server answered (0: never)
};

// One open connection of a channel, as the hooks and send_to know it.
struct ChannelPeer {
  int connection = 0;
  std::optional<int> user_id;  // the bearer token's user, when the token is one the server issued
  std::string path;            // the handshake's path ("/ws/gametable/42/")
};

// Called on the server thread; each may be empty.
struct ChannelHooks {
  // The status that answers an upgrade the script and the token check let through (101: open).
  std::function<int(FakeChannel, const ChannelPeer&)> admit;
  std::function<void(FakeChannel, const ChannelPeer&)> opened;
  std::function<void(FakeChannel, const ChannelPeer&, const std::string& text)> received;
  std::function<void(FakeChannel, const ChannelPeer&)> closed;
};

struct ChannelFrame {
  int connection = 0;  // 1 for the channel's first upgraded connection, and so on
  std::string data;
  bool binary = false;
};

class FakeChannels {
 public:
  // Serves both channels on `server`'s port; `server` must outlive this object.
  explicit FakeChannels(FakeGameServer& server);
  ~FakeChannels();  // closes every connection of the channels
  FakeChannels(const FakeChannels&) = delete;
  FakeChannels& operator=(const FakeChannels&) = delete;

  // Without a valid bearer token an upgrade is refused with 401 (on by default).
  void set_require_token(bool required);
  // Answer {"type":"ping"} with {"type":"pong"} (table: on, presence: off by default).
  void set_answer_pings(FakeChannel channel, bool answer);
  // script_once scripts the next connection only (queued in order) before script, which scripts
  // every later one; without either a connection is accepted and kept open.
  void script(FakeChannel channel, ChannelScript script);
  void script_once(FakeChannel channel, ChannelScript script);

  // On the channel's newest open connection (nothing when none is open).
  void send_text(FakeChannel channel, const std::string& text);
  void send_binary(FakeChannel channel, const std::string& bytes);
  // `count` text frames in one go, each made just before it is sent.
  void send_texts(FakeChannel channel, std::size_t count,
                  const std::function<std::string(std::size_t)>& make);
  void close(FakeChannel channel, int code, const std::string& reason = "");
  void drop(FakeChannel channel);

  // For a server behind the channels (the fake table). The hooks see every connection and every
  // text frame (pings too) after it is recorded.
  void set_hooks(ChannelHooks hooks);
  // The open connections, and sending to or dropping one of them; from any thread.
  std::vector<ChannelPeer> peers(FakeChannel channel) const;
  void send_to(FakeChannel channel, int connection, const std::string& text);
  void drop_connection(FakeChannel channel, int connection);

  // The record.
  std::vector<ChannelHandshake> handshakes(FakeChannel channel) const;
  std::vector<ChannelFrame> frames(FakeChannel channel) const;
  // The frames other than pings, as text.
  std::vector<std::string> texts(FakeChannel channel) const;
  std::size_t open_connections(FakeChannel channel) const;
  // The close code each ended connection reported (the client's close frame; 1000 when none).
  std::vector<int> close_codes(FakeChannel channel) const;
  void clear_record();

  bool wait_for_handshakes(FakeChannel channel, std::size_t count,
                           std::chrono::milliseconds timeout) const;
  bool wait_for_frames(FakeChannel channel, std::size_t count,
                       std::chrono::milliseconds timeout) const;
  // Waits until exactly `count` connections of the channel are open.
  bool wait_for_open(FakeChannel channel, std::size_t count,
                     std::chrono::milliseconds timeout) const;
  bool wait_for_closes(FakeChannel channel, std::size_t count,
                       std::chrono::milliseconds timeout) const;

 private:
  struct State;
  FakeGameServer& server_;
  std::shared_ptr<State> state_;
};

// The query of a request target, decoded ("+" and %XX), first value of each key.
std::map<std::string, std::string> parse_query(const std::string& query);

}  // namespace testsupport

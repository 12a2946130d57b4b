// The online table's place in the application: the one OnlineTable, drawn on the multiplayer
// screen, entered from the friends panel and the invitations, left by the leave button and the
// kick; the presence events reach it, and it opens the invitation, join-request and chat popups
// and the records at a round's end. Made with the application object, gone before it.
#pragma once

#include <tarnwick/online/online_table.h>
#include <tarnwick/online/popups/open_popups.h>
#include <tarnwick/screens/table_handlers.h>
#include <tarnwick/table/table_hooks.h>

#include <services/livewire/channel_event.h>

#include <memory>

namespace tarnwick::app {

class DunmereApp;

class OnlineWiring {
 public:
  // Takes the presence channel's events for the online table from here on.
  explicit OnlineWiring(DunmereApp& app);
  // Gives the presence events back; the table's channel is dropped.
  ~OnlineWiring();
  OnlineWiring(const OnlineWiring&) = delete;
  OnlineWiring& operator=(const OnlineWiring&) = delete;

  online::OnlineTable& table() { return *table_; }
  // The multiplayer screen's start, chat, leave and calling buttons.
  void add_commands(screens::TableHandlers& handlers);
  // A table's way into the online table: entered from the friends panel, asked to join.
  void add_hooks(table::TableHooks& hooks);
  // The start button: the single-player round stops only for a start that can go out.
  void start_game();

 private:
  class Texts;
  void show_results(const online::RoundOutcome& outcome);
  // The table the online round is drawn on; null before the multiplayer screen is built.
  table::GameScreen* multi_player_root() const;

  DunmereApp& app_;
  std::unique_ptr<Texts> texts_;
  std::unique_ptr<online::OnlineTable> table_;
  // A flood of invitations or join requests opens a few popups, one per table or requester.
  online::OpenPopups invitations_;
  online::OpenPopups join_requests_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The presence channel's event handler that hands each event to `table` (GUI thread).
std::function<void(const livewire::PresenceEvent&)> presence_events_for(online::OnlineTable& table);

}  // namespace tarnwick::app

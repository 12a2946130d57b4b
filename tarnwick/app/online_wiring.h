// The online table's place in the application: the one OnlineTable, drawn on the multiplayer
// screen, entered from the friends panel and the invitations, left by the leave button and the
// kick; the presence events reach it, and it opens the invitation, join-request and chat popups
// and the records at a round's end. Made with the application object, gone before it.
#pragma once

#include <tarnwick/online/online_table.h>
#include <tarnwick/online/popups/open_popups.h>

#include <services/livewire/channel_event.h>

#include <memory>

namespace tarnwick::shell {

class DunmereApp;

class OnlineWiring {
 public:
  explicit OnlineWiring(DunmereApp& app);
  // Empties the handlers and hooks it filled; the table's channel is dropped.
  ~OnlineWiring();
  OnlineWiring(const OnlineWiring&) = delete;
  OnlineWiring& operator=(const OnlineWiring&) = delete;

  online::OnlineTable& table() { return *table_; }

 private:
  class Texts;
  void show_results(const online::RoundOutcome& outcome);

  DunmereApp& app_;
  std::unique_ptr<Texts> texts_;
  std::unique_ptr<online::OnlineTable> table_;
  // A flood of invitations or join requests opens a few popups, one per table or requester.
  online::OpenPopups invitations_;
  online::OpenPopups join_requests_;
};

// The presence channel's events for the online table of the running application; dropped while
// none runs. GUI thread.
void deliver_presence_event(const livewire::PresenceEvent& event);

}  // namespace tarnwick::shell

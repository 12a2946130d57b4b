// What the friends panel needs of the table widget that holds it: creating a table for the
// friends ticked to play together, joining an open table, the table's message line, and taking
// the panel off the table. The table implements it; the panel calls it on the GUI thread.
#pragma once

#include <buddyboard/server_values.h>

#include <QString>

#include <string>

namespace buddyboard {

class FriendsPanel;

class PanelHost {
 public:
  virtual ~PanelHost() = default;
  // A new online table with the user as host and these friends invited: user id (as text) to
  // nickname, never empty.
  virtual void create_table_for(const Json& together_list) = 0;
  // Asks to join the open table.
  virtual void join_table(const std::string& table_id) = 0;
  // Writes the table's message line.
  virtual void show_message(const QString& text) = 0;
  // Takes the panel off the table; the host deletes it (later: the panel may be in a handler).
  virtual void remove_panel(FriendsPanel& panel) = 0;
};

}  // namespace buddyboard

// What a row of the friends panel's list calls when its buttons or its check box are used: the
// panel implements it. Rows hold it without owning it; the panel owns the rows.
#pragma once

#include <buddyboard/server_values.h>

#include <string>

namespace buddyboard {

class RowController {
 public:
  virtual ~RowController() = default;
  virtual void accept(const Json& request_id) = 0;
  virtual void decline(const Json& request_id) = 0;
  virtual void cancel(const Json& request_id) = 0;
  virtual void unfriend(const Json& user_id) = 0;
  virtual void together(bool ticked, const Json& user_id, const std::string& nickname) = 0;
  virtual void join_table(const std::string& table_id) = 0;
  virtual void send_to_host(const ServerId& host_id, const std::string& email) = 0;
};

}  // namespace buddyboard

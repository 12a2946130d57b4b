// Reads the fields of one event's payload, each checked as it is read: present where it must be,
// of its type, within its bounds. A field that fails throws MalformedPayload with a one-line
// reason naming the field (never the hostile value), which the event's reader turns into a
// refusal before anything has changed.
#pragma once

#include <tarnwick/online/event_records.h>

#include <rulewright/rules/card.h>

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick::online {

class MalformedPayload : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PayloadReader {
 public:
  // `my_seat_no`: the user's server seat, which every seat of the payload is read against.
  PayloadReader(const nlohmann::json& data, std::optional<ServerSeat> my_seat_no);

  // A missing key and a JSON null both read as none.
  std::optional<bool> flag(const char* key) const;
  std::optional<std::string> text(const char* key, std::size_t max_bytes) const;
  // A user's name as it may be shown: a text, or a number converted to text, without control
  // characters or direction overrides.
  std::optional<std::string> name(const char* key, std::size_t max_bytes) const;
  // A whole number from 0 or a plain token of letters, digits, "-" and "_", as text.
  std::optional<std::string> id(const char* key) const;
  std::optional<std::int64_t> whole(const char* key, std::int64_t low, std::int64_t high) const;
  // A server seat (0 to 3, as a number or its decimal text) as a local player number.
  std::optional<PlayerNo> seat(const char* key) const;
  std::optional<rulewright::Cards> cards(const char* key, std::size_t max_cards) const;
  // One of "♠", "♥", "♣", "♦", and with `jokers` also "BJ", "RJ".
  std::optional<TrumpName> trump_name(const char* key, bool jokers) const;
  std::optional<std::vector<TrumpName>> trump_names(const char* key) const;
  std::optional<CallingCounts> calling_counts(const char* key) const;
  // The payload's value under `key`, or nullptr when missing or null.
  const nlohmann::json* value(const char* key) const;

  // Readers of values inside the payload (list entries, nested records); `what` names the value.
  rulewright::Cards cards_of(const nlohmann::json& v, std::size_t max_cards,
                             const std::string& what) const;
  PlayerNo seat_of(const nlohmann::json& v, const std::string& what) const;
  static std::optional<std::string> id_of(const nlohmann::json& v, const std::string& what);
  static std::optional<std::string> text_of(const nlohmann::json& v, std::size_t max_bytes,
                                            const std::string& what);
  static std::optional<std::string> name_of(const nlohmann::json& v, const std::string& what);

  // Throws MalformedPayload "`key` is missing" when `v` holds no value.
  template <class T>
  static T required(std::optional<T> v, const char* key) {
    if (!v) missing(key);
    return std::move(*v);
  }
  [[noreturn]] static void missing(const char* key);
  [[noreturn]] static void fail(const std::string& reason);

 private:
  const nlohmann::json& data_;
  std::optional<ServerSeat> my_seat_no_;
};

}  // namespace tarnwick::online

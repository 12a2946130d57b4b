/*
 * Turns the fields of one JSON payload into checked values, or throws MalformedPayload with a
 * reason that names the field. The keyed readers look a field up through value(), which makes an
 * absent field and a null one both read as none, and then check type and bounds before converting.
 * The readers ending in _of apply the same checks to a JSON value the caller already has. Seats
 * also need the user's own server seat, because they leave here as local player numbers.
 */
#include <tarnwick/online/payload_reader.h>

#include <tarnlog/plain_text.h>

#include <tarnwick/online/payload_limits.h>
#include <tarnwick/online/seat_numbers.h>

#include <rulewright/rules/card.h>
#include <rulewright/rules/deck.h>
#include <rulewright/rules/errors.h>

#include <tarnjson/member.h>
#include <tarnjson/whole_number.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

namespace tarnwick::online {

namespace {

using rulewright::CALLING_ORDER;
// The longest rank or suit text of a card ("10", a suit symbol of three bytes).
constexpr std::size_t MAX_CARD_TEXT_BYTES = 4;

// Compares against ASCII ranges directly, so the locale has no say and a byte of a multi-byte
// character is refused. Empty text is no token either.
bool is_plain_token(std::string_view text) {
  return !text.empty() && text.size() <= MAX_ID_BYTES &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
         });
}

std::string quoted(const std::string& what) { return "\"" + what + "\""; }

}  // namespace

PayloadReader::PayloadReader(const nlohmann::json& data, std::optional<ServerSeat> my_seat_no)
    : data_(data), my_seat_no_(my_seat_no) {}

void PayloadReader::missing(const char* key) { fail(quoted(key) + " is missing"); }

// Never returns. The readers count on this: after a failed check they dereference the value or run
// off the end of the function without a return of their own.
void PayloadReader::fail(const std::string& reason) { throw MalformedPayload(reason); }

const nlohmann::json* PayloadReader::value(const char* key) const {
  const nlohmann::json* v = tarnjson::member(data_, key);
  // Callers test only the pointer, so they need no null check of their own.
  return v && !v->is_null() ? v : nullptr;
}

std::optional<bool> PayloadReader::flag(const char* key) const {
  const nlohmann::json* v = value(key);
  if (!v) return std::nullopt;
  // Strict on type: 0, 1 or the text "true" is refused, not converted.
  if (!v->is_boolean()) fail(quoted(key) + " is not true or false");
  return v->get<bool>();
}

std::optional<std::string> PayloadReader::text_of(const nlohmann::json& v, std::size_t max_bytes,
                                                  const std::string& what) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) fail(quoted(what) + " is not a text");
  const auto& s = v.get_ref<const std::string&>();
  // The limit counts bytes, not characters, so a three-byte character uses three. It is tested on
  // the reference, before the text is copied.
  if (s.size() > max_bytes)
    fail(quoted(what) + " is longer than " + std::to_string(max_bytes) + " bytes");
  return s;
}

std::optional<std::string> PayloadReader::text(const char* key, std::size_t max_bytes) const {
  const nlohmann::json* v = value(key);
  return v ? text_of(*v, max_bytes, key) : std::nullopt;
}

std::optional<std::string> PayloadReader::name_of(const nlohmann::json& v,
                                                  const std::string& what) {
  auto name = text_of(v, MAX_NAME_BYTES, what);
  // Runs after the length check, so the limit applies to the text as it was sent.
  if (name) name = tarnlog::shown_text(*name);
  return name;
}

std::optional<std::string> PayloadReader::name(const char* key, std::size_t max_bytes) const {
  const nlohmann::json* v = value(key);
  // A name sent as a number is accepted as its text. 1.5 is not whole, so dump() supplies "1.5";
  // `max_bytes` is applied only to names sent as text.
  if (v != nullptr && v->is_number()) {
    if (const auto n = tarnjson::whole_number_in(*v, std::numeric_limits<std::int64_t>::min(),
                                                 std::numeric_limits<std::int64_t>::max()))
      return std::to_string(*n);
    return v->dump();
  }
  auto name = v ? text_of(*v, max_bytes, key) : std::nullopt;
  if (name) name = tarnlog::shown_text(*name);
  return name;
}

std::optional<std::string> PayloadReader::id_of(const nlohmann::json& v, const std::string& what) {
  if (v.is_null()) return std::nullopt;
  if (v.is_number()) {
    const auto n = tarnjson::whole_number_in(v, 0, MAX_NUMERIC_ID);
    if (!n) fail(quoted(what) + " is not an id");
    // The number 42 and the text "42" both give the id "42", so ids compare equal whichever form
    // was sent.
    return std::to_string(*n);
  }
  // The type test must come first: get_ref throws the JSON library's own exception on a value that
  // is not a string.
  if (!v.is_string() || !is_plain_token(v.get_ref<const std::string&>()))
    fail(quoted(what) + " is not an id");
  return v.get<std::string>();
}

std::optional<std::string> PayloadReader::id(const char* key) const {
  const nlohmann::json* v = value(key);
  return v ? id_of(*v, key) : std::nullopt;
}

std::optional<std::int64_t> PayloadReader::whole(const char* key, std::int64_t low,
                                                 std::int64_t high) const {
  const nlohmann::json* v = value(key);
  if (!v) return std::nullopt;
  // A number sent as text, such as "5", yields none here and is refused. A number outside the
  // range is refused too, never clamped to `low` or `high`.
  const auto n = v->is_number() ? tarnjson::whole_number_in(*v, low, high) : std::nullopt;
  if (!n)
    fail(quoted(key) + " is not a whole number from " + std::to_string(low) + " to " +
         std::to_string(high));
  return n;
}

PlayerNo PayloadReader::seat_of(const nlohmann::json& v, const std::string& what) const {
  std::optional<std::int64_t> seat;
  if (v.is_number()) {
    seat = tarnjson::whole_number_in(v, 0, SEAT_COUNT - 1);
  } else if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // A seat in text form must be exactly one digit: "2" gives '2' - '0' = 2, while "02" and "4"
    // leave `seat` unset and fail below.
    if (s.size() == 1 && s[0] >= '0' && s[0] < '0' + SEAT_COUNT) seat = s[0] - '0';
  }
  if (!seat) fail(quoted(what) + " is not a seat from 0 to 3");
  const auto player_no = seat_no_to_player_no(ServerSeat(static_cast<int>(*seat)), my_seat_no_);
  // A well-formed seat can still fail here, since its local number is relative to the user's own
  // seat.
  if (!player_no) fail(quoted(what) + " cannot be placed: the user holds no seat");
  return *player_no;
}

std::optional<PlayerNo> PayloadReader::seat(const char* key) const {
  const nlohmann::json* v = value(key);
  // An absent seat returns before any conversion, so it is no error even when the user holds no
  // seat.
  if (!v) return std::nullopt;
  return seat_of(*v, key);
}

rulewright::Cards PayloadReader::cards_of(const nlohmann::json& v, std::size_t max_cards,
                                          const std::string& what) const {
  if (!v.is_array()) fail(quoted(what) + " is not a list of cards");
  // Checked before the reserve and the loop, so the sender's list length cannot drive the
  // allocation beyond `max_cards` entries.
  if (v.size() > max_cards)
    fail(quoted(what) + " holds more than " + std::to_string(max_cards) + " cards");
  std::vector<std::pair<std::string, std::string>> texts;
  texts.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const nlohmann::json& c = v[i];
    // The order of the tests matters: the size must be known to be 2 before c[0] and c[1] are
    // read, and both must be strings before get_ref. The length tests then keep long texts from
    // being copied.
    const bool pair = c.is_array() && c.size() == 2 && c[0].is_string() && c[1].is_string() &&
                      c[0].get_ref<const std::string&>().size() <= MAX_CARD_TEXT_BYTES &&
                      c[1].get_ref<const std::string&>().size() <= MAX_CARD_TEXT_BYTES;
    if (!pair) fail(quoted(what) + " entry " + std::to_string(i) + " is not a card");
    texts.emplace_back(c[0].get<std::string>(), c[1].get<std::string>());
  }
  try {
    return rulewright::freeze_cards(texts);
  } catch (const rulewright::InvalidCard& e) {
    // The loop checks only the shape of each pair; whether it names a real card is decided by
    // freeze_cards. Its exception is translated so that a bad card is reported as
    // MalformedPayload, like every other bad field.
    fail(quoted(what) + ": " + e.what());
  }
}

std::optional<rulewright::Cards> PayloadReader::cards(const char* key,
                                                      std::size_t max_cards) const {
  const nlohmann::json* v = value(key);
  if (!v) return std::nullopt;
  return cards_of(*v, max_cards, key);
}

std::optional<TrumpName> PayloadReader::trump_name(const char* key, bool jokers) const {
  const nlohmann::json* v = value(key);
  if (!v) return std::nullopt;
  // The suits stand first in CALLING_ORDER, so its first four entries leave the jokers out.
  // Changing that order would change what is accepted here.
  const auto names = jokers ? std::span(CALLING_ORDER) : std::span(CALLING_ORDER).first(4);
  if (v->is_string() &&
      std::find(names.begin(), names.end(), v->get_ref<const std::string&>()) != names.end())
    return TrumpName::of(v->get_ref<const std::string&>());
  fail(quoted(key) + (jokers ? " is not a suit or a joker" : " is not a suit"));
}

std::optional<std::vector<TrumpName>> PayloadReader::trump_names(const char* key) const {
  const nlohmann::json* v = value(key);
  if (!v) return std::nullopt;
  // With repeats refused below, a valid list can never be longer than CALLING_ORDER, so a longer
  // one fails before its entries are read.
  if (!v->is_array() || v->size() > CALLING_ORDER.size())
    fail(quoted(key) + " is not a list of suits and jokers");
  std::vector<TrumpName> names;
  for (const nlohmann::json& e : *v) {
    const auto name = e.is_string() ? TrumpName::of(e.get_ref<const std::string&>()) : std::nullopt;
    if (!name) fail(quoted(key) + " holds an entry that is no suit or joker");
    if (std::find(names.begin(), names.end(), *name) != names.end())
      fail(quoted(key) + " names an entry twice");
    names.push_back(*name);
  }
  return names;
}

std::optional<CallingCounts> PayloadReader::calling_counts(const char* key) const {
  const nlohmann::json* v = value(key);
  if (!v) return std::nullopt;
  if (!v->is_object()) fail(quoted(key) + " is not a record");
  // Names the payload does not mention keep an unset count, which stays distinct from a count sent
  // as 0.
  CallingCounts counts;
  for (const auto& [name, count] : v->items()) {
    const auto it = std::find(CALLING_ORDER.begin(), CALLING_ORDER.end(), name);
    if (it == CALLING_ORDER.end()) fail(quoted(key) + " holds an entry that is no suit or joker");
    const auto n = count.is_number() ? tarnjson::whole_number_in(count, 0, 2) : std::nullopt;
    if (!n) fail(quoted(key) + " holds a count that is not 0, 1 or 2");
    // The slot is the name's position in CALLING_ORDER, whatever order the payload uses: the third
    // name there fills index 2. burial_command finds its slot by suit_index(), so the two
    // numberings must agree.
    counts[static_cast<std::size_t>(it - CALLING_ORDER.begin())] = static_cast<int>(*n);
  }
  return counts;
}

}  // namespace tarnwick::online

/*
 * Reads loosely typed JSON into ids, numbers, texts and truth values without trusting its shape.
 * The keyed readers go through value_of(), which gives a null value for a missing key or a record
 * that is no object, so each needs only a type check and a fallback. whole_number() is the shared
 * rule for what counts as a whole number.
 */
#include <buddyboard/server_values.h>

#include <tarnlog/plain_text.h>

#include <QString>

#include <cmath>
#include <limits>

namespace buddyboard {

namespace {

std::optional<long long> whole_number(const Json& v) {
  // Unsigned comes first because the library's is_number_integer() is true for unsigned values
  // too, and those above the long long range must be refused.
  if (v.is_number_unsigned()) {
    const auto u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      return std::nullopt;
    return static_cast<long long>(u);
  }
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 3.0 passes and 3.5 does not. The bound lies just under 2^53, up to which a double holds
    // every whole number exactly.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15) return std::nullopt;
    return static_cast<long long>(d);
  }
  return std::nullopt;
}

const Json& value_of(const Json& record, const char* key) {
  // Static, so the returned reference stays valid; a found value is a reference into `record` and
  // lives only as long as it does.
  static const Json none;
  if (!record.is_object()) return none;
  const auto it = record.find(key);
  return it == record.end() ? none : *it;
}

}  // namespace

ServerId id_of(const Json& record, const char* key) {
  const Json& v = value_of(record, key);
  // A whole float is stored as an integer, so 7.0 becomes the id 7.
  if (auto n = whole_number(v)) return Json(*n);
  if (v.is_string() && !v.get<std::string>().empty()) return v;
  return std::nullopt;
}

std::string id_text(const Json& id) {
  if (id.is_string()) return id.get<std::string>();
  if (auto n = whole_number(id)) return std::to_string(*n);
  return id.dump();
}

bool same_id(const Json& a, const Json& b) { return id_text(a) == id_text(b); }

std::optional<std::string> text_of(const Json& record, const char* key) {
  const Json& v = value_of(record, key);
  if (v.is_string()) return v.get<std::string>();
  if (auto n = whole_number(v)) return std::to_string(*n);
  // Reached only by floats that whole_number() refused, such as 2.5.
  if (v.is_number_float()) return v.dump();
  return std::nullopt;
}

std::string message_of(const Json& record, const std::string& fallback) {
  return text_of(record, "message").value_or(fallback);
}

long long whole_of(const Json& record, const char* key, long long fallback) {
  return whole_number(value_of(record, key)).value_or(fallback);
}

bool truthy(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  if (value.is_array() || value.is_object()) return !value.empty();
  return false;
}

bool truthy_of(const Json& record, const char* key) { return truthy(value_of(record, key)); }

const Json& record_of(const Json& record, const char* key) {
  static const Json empty = Json::object();
  const Json& v = value_of(record, key);
  return v.is_object() ? v : empty;
}

std::string shown_text(const std::string& text, std::size_t max_code_points) {
  // Decoding comes before shortening, so the cut is made on text that is already valid.
  const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return tarnlog::shortened(tarnlog::shown_text(decoded.toStdString()), max_code_points);
}

}  // namespace buddyboard

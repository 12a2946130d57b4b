/*
 * Joins the members by hand, since nlohmann's default object sorts its keys and its one-line dump
 * writes no blanks.
 */
#include <services/credstore/json_text.h>

#include <nlohmann/json.hpp>

namespace credstore {

namespace {

std::string object_text(const JsonMembers& members, const char* colon, const char* comma) {
  std::string out = "{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) out += comma;
    out += nlohmann::json(members[i].first).dump(-1, ' ', true);
    out += colon;
    // A nested object or array keeps the library's tight separators, even in the spaced form.
    out += members[i].second.dump(-1, ' ', true);
  }
  return out + "}";
}

}  // namespace

std::string spaced_json_object(const JsonMembers& members) {
  return object_text(members, ": ", ", ");
}

std::string compact_json_object(const JsonMembers& members) {
  return object_text(members, ":", ",");
}

}  // namespace credstore

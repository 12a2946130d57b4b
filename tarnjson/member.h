// The member of a JSON object by its key, or null. It looks the key up in the object itself, not
// through the JSON iterator: once g++ 12 inlines that iterator at -O2 it reports a dereference of
// it as a possible null dereference, a false positive.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace tarnjson {

template <class Json>
const Json* member(const Json& record, const std::string& key) {
  if (!record.is_object()) return nullptr;
  const auto& object = record.template get_ref<const typename Json::object_t&>();
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &it->second;
}

template <class Json>
Json* member(Json& record, const std::string& key) {
  return const_cast<Json*>(member(static_cast<const Json&>(record), key));
}

}  // namespace tarnjson

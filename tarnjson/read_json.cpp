#include <tarnjson/read_json.h>

#include <nlohmann/json.hpp>

#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnjson {

namespace {

// Objects of the order-keeping type get a hash index of their names from this size on, so a
// wide object is built in linear time (its own look-up scans the list).
constexpr std::size_t INDEX_FROM = 16;

// Builds the value from the parser's events, one open container per frame. It stops the parser
// (by answering false) at the first container past the depth limit, so nothing deeper is built.
template <class Json>
class Builder {
 public:
  using string_t = typename Json::string_t;

  explicit Builder(std::size_t max_depth) : max_depth_(max_depth) {}

  bool null() { return put(Json(nullptr)) != nullptr; }
  bool boolean(bool v) { return put(Json(v)) != nullptr; }
  bool number_integer(typename Json::number_integer_t v) { return put(Json(v)) != nullptr; }
  bool number_unsigned(typename Json::number_unsigned_t v) { return put(Json(v)) != nullptr; }
  bool number_float(typename Json::number_float_t v, const string_t&) {
    return put(Json(v)) != nullptr;
  }
  bool string(string_t& v) { return put(Json(std::move(v))) != nullptr; }
  bool binary(typename Json::binary_t& v) { return put(Json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) { return open(Json(Json::value_t::object)); }
  bool start_array(std::size_t) { return open(Json(Json::value_t::array)); }
  bool key(string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception&) {
    error_at_ = position;
    return false;
  }

  bool too_deep() const { return too_deep_; }
  std::size_t error_at() const { return error_at_; }
  Json take() { return std::move(root_); }

 private:
  struct Frame {
    Json* container;
    std::unordered_map<std::string, std::size_t> index;  // order-keeping objects only
  };

  bool open(Json&& container) {
    if (frames_.size() >= max_depth_) {
      too_deep_ = true;
      return false;
    }
    Json* placed = put(std::move(container));
    frames_.push_back({placed, {}});
    return true;
  }

  bool close() {
    frames_.pop_back();
    return true;
  }

  // Stores a value where the parser stands and answers where it lies.
  Json* put(Json&& value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.container->is_array()) {
      auto& array = top.container->template get_ref<typename Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    auto& object = top.container->template get_ref<typename Json::object_t&>();
    if constexpr (std::is_same_v<typename Json::object_t, typename nlohmann::json::object_t>) {
      return &object.insert_or_assign(std::move(key_), std::move(value)).first->second;
    } else {
      return put_ordered(top, object, std::move(value));
    }
  }

  template <class Object>
  Json* put_ordered(Frame& top, Object& object, Json&& value) {
    using Container = typename Object::Container;
    auto& list = static_cast<Container&>(object);
    if (list.size() >= INDEX_FROM && top.index.empty()) {
      for (std::size_t i = 0; i < list.size(); ++i) top.index.emplace(list[i].first, i);
    }
    std::size_t existing = list.size();
    if (!top.index.empty()) {
      const auto it = top.index.find(key_);
      if (it != top.index.end()) existing = it->second;
    } else {
      for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].first == key_) existing = i;
    }
    if (existing < list.size()) {
      list[existing].second = std::move(value);
      return &list[existing].second;
    }
    if (!top.index.empty()) top.index.emplace(key_, list.size());
    list.emplace_back(std::move(key_), std::move(value));
    return &list.back().second;
  }

  std::size_t max_depth_;
  Json root_;
  std::vector<Frame> frames_;
  string_t key_;
  bool too_deep_ = false;
  std::size_t error_at_ = 0;
};

template <class Json>
std::optional<Json> read(std::string_view text, const JsonLimits& limits, JsonProblem* problem) {
  const auto refuse = [problem](JsonFault fault, std::string reason) -> std::optional<Json> {
    if (problem) *problem = {fault, std::move(reason)};
    return std::nullopt;
  };
  if (text.size() > limits.max_bytes) {
    return refuse(JsonFault::too_large, "larger than " + std::to_string(limits.max_bytes) +
                                            " bytes (" + std::to_string(text.size()) + ")");
  }
  // The parser takes a NUL byte for the end of the text, so "[1]\0[2]" would read as [1]. No JSON
  // text holds one (in a string it must be escaped), so the text is refused where it stands.
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    return refuse(JsonFault::not_json, "not JSON (error at byte " + std::to_string(nul) + ")");
  }
  Builder<Json> builder(limits.max_depth);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
  if (builder.too_deep()) {
    return refuse(JsonFault::too_deep,
                  "nested deeper than " + std::to_string(limits.max_depth) + " levels");
  }
  if (!ok) {
    return refuse(JsonFault::not_json,
                  "not JSON (error at byte " + std::to_string(builder.error_at()) + ")");
  }
  if (problem) *problem = {};
  return builder.take();
}

}  // namespace

std::optional<nlohmann::json> read_json(std::string_view text, const JsonLimits& limits,
                                        JsonProblem* problem) {
  return read<nlohmann::json>(text, limits, problem);
}

std::optional<nlohmann::ordered_json> read_ordered_json(std::string_view text,
                                                        const JsonLimits& limits,
                                                        JsonProblem* problem) {
  return read<nlohmann::ordered_json>(text, limits, problem);
}

}  // namespace tarnjson

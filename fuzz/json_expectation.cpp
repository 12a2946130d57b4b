/*
 * Works out the expected value of a text behind three gates: the size limit, validity, then
 * nesting depth. A text that fails one gives nullopt; the rest is parsed. Both public entry points
 * share one template, which picks its parser by the type of a null pointer. Plain values go
 * through the library's own parse, ordered ones through a SAX builder that keeps a stack of the
 * open containers. The depth scan and the builder both rely on the validity check having run
 * first.
 */
#include <fuzz/json_expectation.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fuzz {

namespace {

using Ordered = nlohmann::ordered_json;

// Builds an ordered value as the parser does (a repeated key keeps its first place and takes its
// last value), with an index of each object's keys, so a record of n keys takes time linear in n
// instead of the ordered map's search per key.
class OrderedBuilder : public nlohmann::json_sax<Ordered> {
 public:
  Ordered root;

  bool null() override { return add(Ordered(nullptr)); }
  bool boolean(bool v) override { return add(Ordered(v)); }
  bool number_integer(number_integer_t v) override { return add(Ordered(v)); }
  bool number_unsigned(number_unsigned_t v) override { return add(Ordered(v)); }
  bool number_float(number_float_t v, const string_t&) override { return add(Ordered(v)); }
  bool string(string_t& v) override { return add(Ordered(std::move(v))); }
  bool binary(binary_t& v) override { return add(Ordered::binary(std::move(v))); }
  bool start_object(std::size_t) override { return open(Ordered::object()); }
  bool key(string_t& k) override {
    // The key waits here until its value arrives. Keys of a nested object may overwrite it, since
    // the parent used it when that object was opened.
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Ordered::array()); }
  bool end_array() override { return close(); }
  // Returning false stops the parse and leaves root as far as it was built; parsed() doesn't look
  // at the result, as its text was accepted beforehand.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Open {
    // Points into the tree under root, so the builder must stay where it is while a container is
    // open.
    Ordered* value;
    std::unordered_map<std::string, std::size_t> keys;  // objects only: key -> place
  };

  // Stores the value where the parse stands: as the root when nothing is open, else at the end of
  // the open array or under the waiting key. Returns its address in the tree, which open() keeps
  // so that later values land inside it.
  Ordered* place(Ordered value) {
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    Open& top = open_.back();
    if (top.value->is_array()) {
      auto& items = top.value->get_ref<Ordered::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    auto& members = top.value->get_ref<Ordered::object_t&>();
    // The place is taken before the member is added, so it is the new member's index. For
    // {"b":1,"a":2,"b":3}, b gets 0 and a gets 1; the second b finds 0 and overwrites there,
    // giving {"b":3,"a":2}.
    const auto [at, fresh] = top.keys.emplace(key_, members.size());
    if (!fresh) {
      auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(at->second));
      member.second = std::move(value);
      return &member.second;
    }
    // Appends to the underlying vector directly: the index has already shown the key to be new, so
    // the map's own search is skipped.
    members.emplace_back(key_, std::move(value));
    return &members.back().second;
  }
  bool add(Ordered value) {
    place(std::move(value));
    return true;
  }
  bool open(Ordered container) {
    // A container's own place never moves while it is open: its parent grows only after it.
    open_.push_back({place(std::move(container)), {}});
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  std::vector<Open> open_;
  std::string key_;
};

// The unnamed pointer is never read; its type alone selects the overload.
Ordered parsed(std::string_view text, Ordered*) {
  OrderedBuilder builder;
  Ordered::sax_parse(text, &builder);
  return std::move(builder.root);
}

nlohmann::json parsed(std::string_view text, nlohmann::json*) {
  return nlohmann::json::parse(text);
}

template <class Json>
std::optional<Json> expected(std::string_view text, const tarnjson::JsonLimits& limits) {
  // The size test comes first, so an oversized text is turned away without being parsed.
  if (text.size() > limits.max_bytes || !is_json_text(text)) return std::nullopt;
  if (json_depth(text) > limits.max_depth) return std::nullopt;
  return parsed(text, static_cast<Json*>(nullptr));
}

template <class Json>
bool dumps_value(const Json& value) {
  // With its default settings dump throws type_error on text that is not UTF-8, so the outcome is
  // the answer and the output is dropped.
  try {
    (void)value.dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

bool is_json_text(std::string_view text) {
  return text.find('\0') == std::string_view::npos && nlohmann::json::accept(text);
}

// Counts brackets outside quoted texts and keeps the highest count: "[[1],[2]]" runs 1, 2, 1, 2,
// 1, 0 and gives 2.
std::size_t json_depth(std::string_view valid_json) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_text = false;
  bool escaped = false;
  for (const char c : valid_json) {
    if (in_text) {
      // An escape covers just the next character, so in "a\\" the second backslash is used up and
      // the quote after it closes the text.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_text = false;
      }
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> expected_json(std::string_view text,
                                            const tarnjson::JsonLimits& limits) {
  return expected<nlohmann::json>(text, limits);
}

std::optional<nlohmann::ordered_json> expected_ordered_json(std::string_view text,
                                                            const tarnjson::JsonLimits& limits) {
  return expected<nlohmann::ordered_json>(text, limits);
}

bool dumps(const nlohmann::json& value) { return dumps_value(value); }
bool dumps(const nlohmann::ordered_json& value) { return dumps_value(value); }

}  // namespace fuzz

/*
 * Narrows one frame step by step: trim it, refuse a byte-order mark or too deep nesting, parse
 * without exceptions, then judge the object's type. What is refused on the way goes to message(),
 * which wraps it under "raw", so an event's data is an object in either case. Binary frames join
 * the same path once decoded, and no state is kept between calls.
 */
#include <services/livewire/frame_reading.h>
#include <services/livewire/text_trim.h>

namespace livewire {

namespace {

// True when brackets outside strings nest deeper than MAX_FRAME_DEPTH.
bool nests_too_deep(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Steps over the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Counted before the parse: the 513th open bracket refuses the text before any value is
      // built.
      if (++depth > MAX_FRAME_DEPTH) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

bool is_truthy(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return false;
    case Json::value_t::boolean:
      return v.get<bool>();
    case Json::value_t::number_integer:
      return v.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return v.get<std::uint64_t>() != 0;
    case Json::value_t::number_float:
      return v.get<double>() != 0.0;
    case Json::value_t::string:
      return !v.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
      return !v.empty();
    default:
      return false;
  }
}

FrameReading message(Json raw) {
  FrameReading r;
  r.kind = FrameReading::Kind::event;
  r.type = "message";
  r.data = Json::object();
  r.data["raw"] = std::move(raw);
  return r;
}

}  // namespace

FrameReading read_text_frame(std::string_view text, ChannelKind channel) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return {};
  // The JSON reader would skip a byte-order mark; a frame starting with one is no JSON.
  const bool bom = trimmed.substr(0, 3) == "\xEF\xBB\xBF";
  Json value = (bom || nests_too_deep(trimmed))
                   ? Json(Json::value_t::discarded)
                   : Json::parse(trimmed.begin(), trimmed.end(), nullptr, false);
  if (value.is_discarded()) return message(std::string(trimmed));
  if (!value.is_object()) return message(std::move(value));

  std::string type = "message";
  if (const auto it = value.find("type"); it != value.end() && is_truthy(*it)) {
    if (!it->is_string()) return message(std::string(trimmed));
    type = it->get<std::string>();
  }
  FrameReading r;
  // On the presence channel the same frame goes on below as an event of type "pong".
  if (channel == ChannelKind::table && type == "pong") {
    r.kind = FrameReading::Kind::pong;
    return r;
  }
  r.kind = FrameReading::Kind::event;
  r.type = std::move(type);
  r.data = std::move(value);
  return r;
}

FrameReading read_binary_frame(std::string_view bytes, ChannelKind channel) {
  // The decoded text lives until the call returns, and the reading owns its strings, so no view
  // outlasts it.
  return read_text_frame(decode_utf8_lossy(bytes), channel);
}

}  // namespace livewire

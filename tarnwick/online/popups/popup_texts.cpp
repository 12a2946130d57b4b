/*
 * Turns a JSON name into display text: strings and whole numbers go through shown_text, while
 * fractions, booleans, null and empty strings give the fallback as it is.
 */
#include <buddyboard/server_values.h>
#include <tarnwick/online/popups/popup_texts.h>

namespace tarnwick::online {

QString name_text(const nlohmann::json& value, const char* fallback) {
  std::string text;
  if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_number_integer() || value.is_number_unsigned()) {
    text = value.dump();
  }
  if (text.empty()) return QString::fromUtf8(fallback);
  return QString::fromStdString(buddyboard::shown_text(text, buddyboard::NAME_SHOWN_MAX));
}

}  // namespace tarnwick::online

/*
 * Words the burial message in Chinese or English, and remembers the last count so that a caller
 * polling it gets text only on a change.
 */
#include <tarnwick/game/burial_prompt.h>

namespace tarnwick::game {

std::string burial_count_message(bool chinese, std::size_t count, const std::string& caption) {
  const std::string n = std::to_string(count);
  if (chinese) return "你选了" + n + "张牌，点击“" + caption + "”按钮将其放到底牌。";
  return "You've selected " + n + (count == 1 ? " card" : " cards") + ". Tap " + caption +
         " to put " + (count == 1 ? "it" : "them") + " in the bottom.";
}

std::optional<std::string> BurialPrompt::next(const std::string& refusal, std::size_t count,
                                              bool chinese, const std::string& caption) {
  if (!refusal.empty()) {
    // Recording the count keeps the next poll from replacing the refusal.
    shown_count_ = count;
    return refusal;
  }
  // An unset shown_count_ equals no count, so the first poll answers even for 0.
  if (shown_count_ == count) return std::nullopt;
  shown_count_ = count;
  return burial_count_message(chinese, count, caption);
}

}  // namespace tarnwick::game

// The message line while the user buries: how many cards are selected, naming the button by its
// caption, and a refusal of the Bury press, which stays until the selection changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tarnwick::game {

// "You've selected 3 cards. Tap Bury to put them in the bottom." with the button's caption.
std::string burial_count_message(bool chinese, std::size_t count, const std::string& caption);

class BurialPrompt {
 public:
  // What the message line shows now, when it changes: a refusal at once; else the count, when it
  // differs from the count last shown or refused. Every tap changes the count, so a refusal
  // stays until the next tap.
  std::optional<std::string> next(const std::string& refusal, std::size_t count, bool chinese,
                                  const std::string& caption);

 private:
  std::optional<std::size_t> shown_count_;
};

}  // namespace tarnwick::game

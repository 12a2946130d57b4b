/*
 * Checks the wording of the burial count message and when BurialPrompt shows it. The prompt
 * remembers the last selection size between polls, so the polls form one sequence whose order
 * matters.
 */
#include <tarnwick/game/burial_prompt.h>

#include <gtest/gtest.h>

namespace {

using tarnwick::game::burial_count_message;
using tarnwick::game::BurialPrompt;

TEST(BurialPrompt, NamesTheButtonByItsCaptionInBothLanguages) {
  EXPECT_EQ(burial_count_message(false, 3, "Bury"),
            "You've selected 3 cards. Tap Bury to put them in the bottom.");
  EXPECT_EQ(burial_count_message(false, 1, "Bury"),
            "You've selected 1 card. Tap Bury to put it in the bottom.");
  EXPECT_EQ(burial_count_message(true, 8, "扣底"), "你选了8张牌，点击“扣底”按钮将其放到底牌。");
}

TEST(BurialPrompt, ARefusalStaysUntilTheSelectionChanges) {
  // An empty optional means that the shown text stays. The refusal at 7 lasts until the size
  // becomes 6. When a refusal comes together with a change to 5, the refusal wins, and the count
  // for 5 is not shown afterwards.
  BurialPrompt prompt;
  const std::string refusal = "Select exactly 8 cards to bury.";
  const auto count = [](std::size_t n) { return burial_count_message(false, n, "Bury"); };
  // One poll of the round after another: the refusal the table left, and the selection's size.
  const struct {
    std::string refusal;
    std::size_t selected;
    std::optional<std::string> shown;
  } polls[] = {
      {"", 0, count(0)},     {"", 0, std::nullopt}, {"", 7, count(7)}, {refusal, 7, refusal},
      {"", 7, std::nullopt}, {"", 7, std::nullopt}, {"", 6, count(6)}, {refusal, 5, refusal},
      {"", 5, std::nullopt}, {"", 8, count(8)},
  };
  int i = 0;
  for (const auto& p : polls)
    EXPECT_EQ(prompt.next(p.refusal, p.selected, false, "Bury"), p.shown) << i++;
}

}  // namespace

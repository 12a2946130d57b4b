// The keys of the two language files, in the order the shell assigns them, and the captions that
// the translation record maps between the languages. Shared by the shell and the asset checks.
#pragma once

#include <rulewright/rules/card.h>

#include <array>
#include <string_view>

namespace assets {

// Read on every language change.
inline constexpr std::array<std::string_view, 39> LANGUAGE_KEYS = {
    "window_title",
    "player_host_text",
    "player_name_text",
    "player_partner_text_1",
    "player_partner_text_2",
    "player_level_titles",
    "baguo_message",
    "suit_names",
    "assign_message",
    "play_message_0",
    "play_message_1",
    "play_message_2",
    "play_message_3",
    "play_message_4",
    "play_message_5",
    "play_message_6",
    "flush_message_1",
    "flush_message_2",
    "flush_message_3",
    "flush_message_S",
    "protect_host_message_s",
    "protect_host_message_f",
    "no_call_message",
    "wait_anti_call_message",
    "ask_anti_call_message",
    "wait_assign_bottom_message",
    "no_anti_call_message",
    "reveal_called_card_message",
    "partner_revealed_message",
    "show_trick_history_message",
    "complete_trick_history_message",
    "history_button_text",
    "auto_button_text",
    "manual_button_text",
    "login_button_text",
    "logout_button_text",
    "start_button_text",
    "chat_button_text",
    "leave_button_text",
};

// Read only at start-up; afterwards the translation record re-texts these captions.
inline constexpr std::array<std::string_view, 14> INITIAL_LANGUAGE_KEYS = {
    "call_label_text",      "trump_label_text",      "score_label_text",     "help_label_text",
    "friend_label_text",    "new_button_text",       "save_button_text",     "load_button_text",
    "settings_button_text", "dashboard_button_text", "language_button_text", "reselect_button_text",
    "assign_button_text",   "play_button_text",
};

inline constexpr std::string_view LEVEL_TITLES_KEY = "player_level_titles";
inline constexpr std::string_view SUIT_NAMES_KEY = "suit_names";
// Every suit or joker code that can be called or anti-called.
inline constexpr const std::array<std::string_view, 6>& SUIT_NAME_CODES = rulewright::CALLING_ORDER;

// Captions a translatable table widget can show: the fourteen start-up captions and the button
// texts that change with the game (history, auto/manual, login/logout, start, chat, leave).
inline constexpr std::array<std::string_view, 22> TRANSLATED_CAPTION_KEYS = {
    "call_label_text",      "trump_label_text",      "score_label_text",     "help_label_text",
    "friend_label_text",    "new_button_text",       "save_button_text",     "load_button_text",
    "settings_button_text", "dashboard_button_text", "language_button_text", "reselect_button_text",
    "assign_button_text",   "play_button_text",      "history_button_text",  "auto_button_text",
    "manual_button_text",   "login_button_text",     "logout_button_text",   "start_button_text",
    "chat_button_text",     "leave_button_text",
};

}  // namespace assets

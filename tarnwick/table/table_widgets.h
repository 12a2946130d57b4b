// The widgets of a table, as the screens' builders make them: the builders fill one of these and
// hand it to the table's root (`GameScreen::bind`), which keeps them to itself from then on.
// Each widget carries its name as its object name.
#pragma once

#include <widgetry/box_layout.h>
#include <widgetry/float_layout.h>
#include <widgetry/grid_layout.h>
#include <widgetry/image.h>
#include <widgetry/image_button.h>
#include <widgetry/label.h>
#include <widgetry/labeled_progress_bar.h>
#include <widgetry/robust_image.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>

#include <array>
#include <vector>

namespace tarnwick::table {

// Records popup widgets: made once per screen, placed only while a popup shows them (the table
// lends them to it).
struct RecordsWidgets {
  widgetry::Image* level_star = nullptr;
  widgetry::Image* title_belt = nullptr;
  widgetry::Image* level_up_img = nullptr;
  widgetry::Image* title_up_img = nullptr;
  widgetry::LabeledProgressBar* exp_progress_bar = nullptr;
  widgetry::RoundedLabel* level_value_label = nullptr;
  widgetry::RoundedLabel* title_value_label = nullptr;
  widgetry::RoundedLabel* win_value_label = nullptr;
  widgetry::RoundedLabel* lose_value_label = nullptr;
  widgetry::RoundedLabel* best_value_label = nullptr;
  widgetry::RoundedLabel* worst_value_label = nullptr;
};

struct TableWidgets : RecordsWidgets {
  // Per seat, by local player number: 0 the user (bottom), 1 right, 2 top, 3 left. Entry n is
  // the widget named "player<n>_...".
  std::array<widgetry::FloatLayout*, 4> player_trick_box{};
  std::array<widgetry::Label*, 4> player_host_label{};
  std::array<widgetry::Label*, 4> player_name_label{};  // "player<n>_nickname_label"
  std::array<widgetry::Label*, 4> player_title_label{};
  std::array<widgetry::RobustImage*, 4> player_img{};
  std::array<widgetry::BoxLayout*, 4> player_box{};
  std::array<widgetry::GridLayout*, 4> player_info_box{};

  widgetry::GridLayout* top_bar = nullptr;

  // Status boxes (both screens).
  widgetry::BoxLayout* called_box = nullptr;
  widgetry::RoundedLabel* called_label = nullptr;
  widgetry::Image* called_img = nullptr;
  widgetry::BoxLayout* trump_box = nullptr;
  widgetry::RoundedLabel* trump_label = nullptr;
  widgetry::Image* trump_img = nullptr;
  widgetry::BoxLayout* score_box = nullptr;
  widgetry::RoundedLabel* score_label = nullptr;
  widgetry::Label* score_label_2 = nullptr;

  // Command columns of the single-player screen (null on the multiplayer screen).
  widgetry::BoxLayout* help_box = nullptr;
  widgetry::RoundedButton* help_button = nullptr;
  widgetry::RoundedButton* friend_button = nullptr;
  widgetry::BoxLayout* new_box = nullptr;
  widgetry::RoundedButton* new_button = nullptr;
  widgetry::RoundedButton* load_button = nullptr;
  widgetry::BoxLayout* save_box = nullptr;
  widgetry::RoundedButton* save_button = nullptr;
  widgetry::RoundedButton* settings_button = nullptr;
  widgetry::BoxLayout* history_box = nullptr;
  widgetry::RoundedButton* history_button = nullptr;
  widgetry::RoundedButton* language_button = nullptr;
  widgetry::BoxLayout* login_box = nullptr;
  widgetry::RoundedButton* login_button = nullptr;
  widgetry::RoundedButton* dashboard_button = nullptr;

  // Table commands of the multiplayer screen (null on the single-player screen).
  widgetry::BoxLayout* start_box = nullptr;
  widgetry::RoundedButton* start_button = nullptr;
  widgetry::Label* start_label = nullptr;
  widgetry::BoxLayout* chat_box = nullptr;
  widgetry::RoundedButton* chat_button = nullptr;
  widgetry::Label* chat_label = nullptr;
  widgetry::BoxLayout* leave_box = nullptr;
  widgetry::RoundedButton* leave_button = nullptr;
  widgetry::Label* leave_label = nullptr;

  // Bottom pile and message line.
  widgetry::FloatLayout* bottom_card_box = nullptr;
  widgetry::Image* deck_img = nullptr;
  widgetry::GridLayout* message_bar = nullptr;
  widgetry::Label* message_label = nullptr;

  // Calling column: the six calling buttons in the order ♠ ♥ ♣ ♦ BJ RJ, then the actions.
  widgetry::GridLayout* calling_layout = nullptr;
  std::array<widgetry::ImageButton*, 6> calling_buttons{};
  widgetry::RoundedButton* reselect_button = nullptr;
  widgetry::RoundedButton* assign_button = nullptr;
  widgetry::RoundedButton* play_button = nullptr;
  widgetry::RoundedButton* auto_play_button = nullptr;  // single-player screen only

  // Bottom bar with the hand.
  widgetry::GridLayout* bottom_bar = nullptr;
  widgetry::FloatLayout* hand_layout = nullptr;

  // The fixed captions that follow the language, in the screen's order.
  std::vector<widgetry::Label*> translatable_widgets;
};

}  // namespace tarnwick::table

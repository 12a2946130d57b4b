// The declarations of every member of RoundView, each an override, for the body of a class that
// implements the whole view: it includes this file inside its class body, so every implementation
// follows the interface from one list. It includes nothing and has no include guard: the class
// includes round_view.h first, and reads this file once per class.

void clear_host_label(double delay, bool is_multi) override;
void clear_trick_display(double delay) override;
void clear_bottom_box(double delay) override;
void update_bottom_display(double delay, int show_bottom,
                           const rulewright::Cards& bottom_cards) override;
void update_hand_display(double delay, const rulewright::Cards& hand) override;
void update_host_label(double delay, int host_player) override;
void update_trump_display(double delay, bool show_called, bool show_trump,
                          const std::optional<std::string>& called_suit,
                          const std::optional<std::string>& trump_suit) override;
void update_trick_display(double delay, const rulewright::Trick& trick, int player_id,
                          std::optional<rulewright::Card> called_card,
                          std::optional<int> card_status) override;
void animate_pickup_bottom(double delay, int player_id, double duration,
                           const std::string& t_mode) override;
void animate_assign_bottom(double delay, int player_id) override;
void set_message(const std::string& text) override;
void set_disabled(game::TableButton button, bool disabled) override;
void set_calling_disabled(int index, bool disabled) override;
void set_host_label(int seat, const std::string& text) override;
void update_score_display(int score) override;
void update_player_score(const std::array<int, 4>& scores, bool clear_score,
                         std::optional<int> host_player, std::optional<int> host_partner) override;
void replay_tricks(const std::vector<rulewright::Trick>& tricks,
                   const std::optional<rulewright::Trick>& trick_in_progress,
                   game::RoundPacer& pacer) override;
bool sound_loaded(shell::SoundSlot slot) override;
void play_sound(shell::SoundSlot slot) override;
void stop_sound(shell::SoundSlot slot) override;
void set_sound_loop(shell::SoundSlot slot, bool on) override;
void open_records_popup(double delay, bool is_in_winning_team) override;
void update_player_records(const game::RoundRecordsInput& input,
                           std::function<void(game::RecordsUpdate)> done) override;
void update_records_popup(double delay, game::RecordsUpdate update) override;
void show_level_up_img(double delay, bool show) override;
void show_title_up_img(double delay, bool show) override;
void open_warning_popup(double delay, const std::string& title, const std::string& message,
                        bool disable_button) override;
void open_login_popup(double delay) override;
void after_records_popup(std::function<void()> then) override;

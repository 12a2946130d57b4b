/*
 * Builds the panel of one seat: the avatar beside a column of three lines for nickname, title and
 * host mark. look_of supplies the measures that differ by seat, seat_line makes each line, and
 * build_seat_panel puts them together and registers them in the per-seat lists of `w`. The
 * finished box is returned for the caller to place.
 */
#include <tarnwick/screens/table_builders.h>
#include <tarnwick/shell/settings.h>
#include <tarnwick/table/seat_pictures.h>

#include <array>

namespace tarnwick::screens {

namespace {

// How one seat's panel differs from the others.
struct SeatLook {
  double box_x, box_y;
  bool info_first;  // the left seat shows its lines left of the avatar
  // Height hint of the column of lines, as a share of the panel; the side seats' value is doubled
  // on a phone.
  double info_y;
  widgetry::HAlign halign;
  double label_center_x;
};

// Seat 0 is the user's own and seat 2 sits in the top bar; 1 is the right seat and 3 the left one.
// Any number other than 0, 1 or 2 gets the left seat's look.
SeatLook look_of(int seat) {
  using widgetry::HAlign;
  switch (seat) {
    case 0:
      return {0.25, 1.0, false, 0.8, HAlign::left, 0.5};
    case 1:
      return {0.22, 0.8, false, 0.3, HAlign::left, 0.6};
    case 2:
      return {0.2, 1.0, false, 0.8, HAlign::left, 0.5};
    default:
      return {0.2, 0.8, true, 0.3, HAlign::right, 0.4};
  }
}

// Seat 2 with "_box" gives "player2_box".
std::string seat_name(int seat, const char* part) { return "player" + std::to_string(seat) + part; }

widgetry::Label* seat_line(int seat, const char* part, const std::string& text,
                           const SeatLook& look, const ScreenContext& ctx) {
  const std::string name = seat_name(seat, part);
  auto* label = new widgetry::Label();
  label->setObjectName(QString::fromStdString(name));
  label->set_text(qtext(text));
  label->set_font_size(table::table_sizes().font_size);
  widgetry::set_size_hint(label, 1.0, 0.3);
  label->set_halign(look.halign);
  label->set_valign(widgetry::VAlign::middle);
  widgetry::set_pos_hint(label,
                         widgetry::PosHint().with_center_x(look.label_center_x).with_center_y(0.5));
  label->set_color(ctx.window_text_color);
  // A line has the height of one line: a long name or mark shrinks to its width rather than
  // wrapping over the line above.
  label->set_fit_width(true);
  return label;
}

}  // namespace

widgetry::BoxLayout* build_seat_panel(table::TableWidgets& w, const ScreenContext& ctx, int seat) {
  // `seat` must be from 0 to 3: it indexes the default avatars and the per-seat lists without a
  // check.
  const auto n = static_cast<std::size_t>(seat);
  const SeatLook look = look_of(seat);
  auto* box = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  box->setObjectName(QString::fromStdString(seat_name(seat, "_box")));
  widgetry::set_size_hint(box, look.box_x, look.box_y);
  widgetry::set_pos_hint(box, widgetry::CENTERED);

  const auto& defaults = shell::avatar_files_default();
  auto* avatar = new widgetry::RobustImage();
  avatar->setObjectName(QString::fromStdString(seat_name(seat, "_img")));
  // The fallback is the seat's default avatar and is set before the source, so it is already in
  // place when the user's picture is assigned.
  avatar->set_fallback_source(
      QString::fromStdString(table::avatar_picture(defaults[n], defaults[n], ctx.avatar_path)));
  // A list shorter than the seat number yields an empty entry instead of a read past its end; the
  // default file name goes along with it.
  avatar->set_source(QString::fromStdString(
      table::avatar_picture(n < ctx.avatar_files.size() ? ctx.avatar_files[n] : std::string(),
                            defaults[n], ctx.avatar_path)));
  widgetry::set_size_hint(avatar, 0.5, 1.0);
  avatar->set_fit_mode(widgetry::FitMode::contain);

  auto* info = new widgetry::GridLayout(1);
  info->setObjectName(QString::fromStdString(seat_name(seat, "_info_box")));
  // A phone's short middle row would cut the side seats' lines of 12 sp: they take twice the room.
  const bool side = seat == 1 || seat == 3;
  // On a phone a side seat gets 2 * 0.3 = 0.6 of the height; seats 0 and 2 keep 0.8.
  widgetry::set_size_hint(info, 0.5,
                          side && ctx.min_button_height > 0 ? 2 * look.info_y : look.info_y);
  info->set_spacing(0);
  widgetry::set_pos_hint(info, widgetry::CENTERED);

  auto* upper = spacer(seat_name(seat, "_infor_box_spacer1").c_str(), 1.0, 0.05);
  // Other seats start with the translated word followed by their number and an empty title; only
  // seat 0 takes both from the context.
  std::string nickname = ctx.text("player_name_text") + std::to_string(seat);
  std::string title;
  if (seat == 0) {
    nickname = ctx.nickname;
    const auto titles = ctx.texts.player_level_titles();
    // An empty title list is caught first, since there would be no valid index; otherwise the
    // level is turned into an index with the list's size as its bound.
    title = titles.empty() ? std::string()
                           : titles[static_cast<std::size_t>(table::title_level_or_default(
                                 ctx.current_title_level, titles.size()))];
  }
  auto* nickname_label = seat_line(seat, "_nickname_label", nickname, look, ctx);
  auto* title_label = seat_line(seat, "_title_label", title, look, ctx);
  // Starts empty, but still takes its row, so a mark set later does not move the other lines.
  auto* host_label = seat_line(seat, "_host_label", "", look, ctx);
  auto* lower = spacer(seat_name(seat, "_infor_box_spacer2").c_str(), 1.0, 0.05);

  w.player_img[n] = avatar;
  w.player_name_label[n] = nickname_label;
  w.player_title_label[n] = title_label;
  w.player_host_label[n] = host_label;
  w.player_box[n] = box;
  w.player_info_box[n] = info;

  info->add_widget(upper);
  info->add_widget(w.player_name_label[n]);
  info->add_widget(w.player_title_label[n]);
  info->add_widget(w.player_host_label[n]);
  info->add_widget(lower);
  // The order of adding is the order from left to right.
  if (look.info_first) {
    box->add_widget(info);
    box->add_widget(avatar);
  } else {
    box->add_widget(avatar);
    box->add_widget(info);
  }
  return box;
}

}  // namespace tarnwick::screens

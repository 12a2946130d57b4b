/*
 * Builds the help popup from texts and links worked out once, at opening. The link lookup steps
 * through the JSON so that a missing or wrongly typed part reads as absent, and help_links then
 * falls back to the built-in record for that one key. The buttons and the timer share one close
 * function, which holds a guarded pointer because the popup may already be gone. Buttons that
 * leave for the browser close the popup first and open their link a moment later.
 */
#include <tarnwick/settings/help_popup.h>
#include <tarnwick/settings/popup_look.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/settings/video_card.h>
#include <tarnwick/shell/app_state.h>
#include <tarnwick/shell/browser_opener.h>
#include <tarnwick/shell/game_params.h>
#include <tarnwick/table/game_screen.h>
#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>
#include <widgetry/box_layout.h>
#include <widgetry/grid_layout.h>
#include <widgetry/metrics.h>
#include <widgetry/rounded_label.h>

#include <nlohmann/json.hpp>

#include <QScrollArea>
#include <QScrollBar>

namespace tarnwick::settings {

namespace {

// The position ties things together: entry i here fills links.demos[i], which demo_videos pairs
// with row i of its word table.
constexpr std::array<const char*, 4> DEMO_KEYS = {"demo_1", "demo_2", "demo_3", "demo_4"};
constexpr double CLOSING_SECONDS = 10;
constexpr double LINK_DELAY_SECONDS = 0.1;

// The web address under `key` of the section, if it holds one.
std::optional<std::string> web_link(const nlohmann::json& section, const char* key) {
  if (!section.is_object()) return std::nullopt;
  const auto it = section.find(key);
  // The type is checked before get, which throws when the value is, say, a number.
  if (it == section.end() || !it->is_string()) return std::nullopt;
  const std::string link = it->get<std::string>();
  // A text that is not a web address is treated like a missing key, so the built-in link gets its
  // turn.
  if (!shell::is_web_address(link)) return std::nullopt;
  return link;
}

// Returns a reference into record, which must therefore outlive the result. For a missing key it
// refers to a static null value, since a local one would be gone on return. That null is no
// object, so a further lookup in it gives null again.
const nlohmann::json& sub_record(const nlohmann::json& record, const char* key) {
  static const nlohmann::json none;
  if (!record.is_object()) return none;
  const auto it = record.find(key);
  return it == record.end() ? none : *it;
}

// With an empty game_params, "video" gives null, the language key looked up in that gives null
// too, and web_link then finds no link; no step has to test for this.
const nlohmann::json& video_section(const nlohmann::json& game_params, bool is_zh) {
  return sub_record(sub_record(game_params, "video"), is_zh ? "chn" : "eng");
}

std::string link_or_builtin(const nlohmann::json& section, const nlohmann::json& builtin,
                            const char* key) {
  if (auto link = web_link(section, key)) return *link;
  // The result is empty when neither record has a usable link for the key.
  return web_link(builtin, key).value_or(std::string());
}

// The scroll area takes ownership of content. It stretches content to the width and height of the
// view, but min_height stops it from shrinking further, and then the vertical bar appears.
QScrollArea* scroll_view(QWidget* content, int min_height) {
  auto* scroll = new QScrollArea();
  scroll->setObjectName(QStringLiteral("scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  // The bar is at least one pixel wide, even where the scaled width rounds down to zero.
  scroll->setStyleSheet(
      QStringLiteral("QScrollArea { background: transparent; }"
                     "QScrollBar:vertical { width: %1px; background: transparent; }"
                     "QScrollBar::handle:vertical { background: #888888; }"
                     "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }")
          .arg(std::max(1, static_cast<int>(widgetry::dp(3)))));
  content->setMinimumHeight(min_height);
  scroll->setWidget(content);
  // Has to follow setWidget, which switches the background filling of its widget on; set earlier,
  // it would be undone and the content would hide what is behind it.
  content->setAutoFillBackground(false);
  return scroll;
}

}  // namespace

HelpTexts help_texts(bool is_zh) {
  if (is_zh)
    return {QStringLiteral("帮助 / Help"), QStringLiteral("新手引导"),
            QStringLiteral("游戏规则"),    QStringLiteral("观看演示视频（会打开浏览器）"),
            QStringLiteral("更多视频"),    QStringLiteral("关闭")};
  return {QStringLiteral("Help"),        QStringLiteral("Onboarding Tour"),
          QStringLiteral("Game Rules"),  QStringLiteral("Watch Demo Videos (will open browser)"),
          QStringLiteral("More videos"), QStringLiteral("Close")};
}

// Any other language, an empty one included, gives English help.
bool help_in_chinese(const std::string& language) {
  return QString::fromStdString(language).toUpper() == QStringLiteral("CHN");
}

HelpLinks help_links(const nlohmann::json& game_params, bool is_zh) {
  // Kept in a named variable because builtin below refers into it; the links themselves are copied
  // out as strings.
  const nlohmann::json builtin_record = shell::builtin_game_params();
  const nlohmann::json& section = video_section(game_params, is_zh);
  const nlohmann::json& builtin = video_section(builtin_record, is_zh);
  HelpLinks links;
  for (std::size_t i = 0; i < DEMO_KEYS.size(); ++i)
    links.demos[i] = link_or_builtin(section, builtin, DEMO_KEYS[i]);
  links.more = link_or_builtin(section, builtin, "more");
  return links;
}

std::vector<DemoVideo> demo_videos(bool is_zh, const HelpLinks& links) {
  struct Words {
    const char *zh_title, *zh_subtitle, *en_title, *en_subtitle;
  };
  // Needs one row for each entry of links.demos, in the same order. A fifth video would also need
  // a key in DEMO_KEYS, a larger array in HelpLinks and new counts in the height sum of
  // open_help_popup.
  static constexpr Words WORDS[] = {
      {"演示 1：常规游戏流程", "了解基础玩法。", "Demo 1: Regular Gameplay Walkthrough",
       "Learn the basics."},
      {"演示 2：叫牌与反主", "叫牌与反主规则讲解。", "Demo 2: Calling & Anti-calling",
       "How calling and anti-calling work."},
      {"演示 3：拖拉机与甩牌", "对子、拖拉机与甩牌。", "Demo 3: Tractors & Combos (Flush)",
       "Pairs, tractors, and flush patterns."},
      {"演示 4：找队友与一打三策略", "叫牌后又拿到同样花色的7（扒锅）时的策略。",
       "Demo 4: Find a partner or 1v3 Strategy", "What to do when you have both calling cards."},
  };
  std::vector<DemoVideo> videos;
  for (std::size_t i = 0; i < links.demos.size(); ++i) {
    const Words& w = WORDS[i];
    videos.push_back({QString::fromUtf8(is_zh ? w.zh_title : w.en_title),
                      QString::fromUtf8(is_zh ? w.zh_subtitle : w.en_subtitle), links.demos[i]});
  }
  return videos;
}

// The base address should not end in a slash, as the added part begins with one.
std::string how_url(const std::string& site_base_url, bool is_zh) {
  return site_base_url + (is_zh ? "/how?lang=zh-hans" : "/how?lang=en");
}

// The handlers keep app by reference, so it must outlive the popup and the delayed link calls; the
// hooks are copied.
widgetry::Popup* open_help_popup(shell::AppState& app, const SettingsHooks& hooks) {
  const bool is_zh = help_in_chinese(app.settings.get().language);
  if (table::GameScreen* root = shown_root(hooks)) root->set_message("");
  const HelpTexts txt = help_texts(is_zh);
  // game_params must point to a record here. The links are copies, so nothing refers to that
  // record afterwards.
  const HelpLinks links = help_links(*app.game.get().game_params, is_zh);
  const std::string more_videos_url = links.more;
  const std::string rules_url = how_url(app.facts.endpoints.SITE_BASE_URL, is_zh);
  const PopupLook look = popup_look(app);
  const double font = look.font_size;

  auto* root = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  root->setObjectName(QStringLiteral("help_content"));
  root->set_spacing(look.spacing);
  root->set_padding(widgetry::Padding::all(look.spacing));
  auto* popup = themed_popup(look, txt.title, root, 0.7, 0.9);
  popup->setObjectName(QStringLiteral("help_popup"));
  popup->set_title_size(1.2 * font);

  auto* scroll_content = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  scroll_content->setObjectName(QStringLiteral("scroll_content"));
  scroll_content->set_spacing(widgetry::dp(2));
  auto* header = new widgetry::RoundedLabel(txt.demo_header);
  header->setObjectName(QStringLiteral("header"));
  widgetry::set_size_hint(header, 1.0, 0.1);
  header->set_font_size(1.2 * font);
  header->set_halign(widgetry::HAlign::left);
  header->set_color({0, 0, 0, 1});
  auto* cards_box = new widgetry::GridLayout(1);
  cards_box->setObjectName(QStringLiteral("cards_box"));
  cards_box->set_spacing(look.spacing);
  cards_box->set_padding(widgetry::Padding::all(look.spacing));
  widgetry::set_size_hint(cards_box, 1.0, 0.9);
  for (const DemoVideo& video : demo_videos(is_zh, links))
    cards_box->add_widget(new VideoCard(video.title, video.subtitle, video.url, app, hooks, popup));
  scroll_content->add_widget(header);
  scroll_content->add_widget(cards_box);
  // Below this height the tiles scroll rather than squeeze their two lines of text.
  const double card_height = 2.9 * font + 0.8 * look.spacing;
  // Four tiles need four heights and five spacings: three between them and one each for the top
  // and bottom padding. Dividing by 0.9 allows for the header's tenth. With font 20 and spacing 10
  // a tile is 58 + 8 = 66, the sum is 264 + 50 = 314, and the result is 348.
  const int least = static_cast<int>((4 * card_height + 5 * look.spacing) / 0.9);
  auto* scroll = scroll_view(scroll_content, least);
  widgetry::set_size_hint(scroll, 1.0, 0.85);
  root->add_widget(scroll);

  auto* bottom_row = new widgetry::BoxLayout(widgetry::Orientation::horizontal);
  bottom_row->setObjectName(QStringLiteral("bottom_row"));
  widgetry::set_size_hint(bottom_row, 1.0, 0.15);
  bottom_row->set_spacing(look.spacing);
  bottom_row->set_padding(widgetry::Padding::all(look.spacing));
  // A copy, so that the larger font applies to the bottom buttons alone. Their width shares, 0.3,
  // 0.25, 0.25 and 0.2, fill the row.
  PopupLook button_look = look;
  button_look.font_size = 1.2 * font;
  auto* tour_btn = themed_button(button_look, txt.tour_btn, 0.3, 1.0);
  tour_btn->setObjectName(QStringLiteral("tour_btn"));
  auto* how_btn = themed_button(button_look, txt.how_btn, 0.25, 1.0);
  how_btn->setObjectName(QStringLiteral("how_btn"));
  auto* more_btn = themed_button(button_look, txt.more_videos, 0.25, 1.0);
  more_btn->setObjectName(QStringLiteral("more_btn"));
  auto* close_btn = themed_button(button_look, txt.close, 0.2, 1.0);
  close_btn->setObjectName(QStringLiteral("close_btn"));
  for (QWidget* button : {static_cast<QWidget*>(tour_btn), static_cast<QWidget*>(how_btn),
                          static_cast<QWidget*>(more_btn), static_cast<QWidget*>(close_btn)})
    bottom_row->add_widget(button);
  root->add_widget(bottom_row);

  // Becomes null when the popup is deleted, so a late timer or a second press finds nothing to
  // dismiss.
  QPointer<widgetry::Popup> guard(popup);
  const auto close = [guard] {
    if (guard) guard->dismiss();
  };
  // The popup is closed before the tour starts. Without a tour hook the button just closes it.
  uiclock::bind_debounced_once(tour_btn, "on_release",
                               uiclock::DebouncedHandler0([close, &app, hooks] {
                                 close();
                                 // The language of the moment of the press.
                                 const std::string language = app.settings.get().language;
                                 if (hooks.start_single_player_tour)
                                   hooks.start_single_player_tour(language);
                               }),
                               2);
  // Makes the press handler for one address; each handler owns its copy of the text.
  const auto open_later = [close, &app, hooks](std::string url) {
    return uiclock::DebouncedHandler0([close, &app, hooks, url = std::move(url)] {
      close();
      // Not tied to the popup, which close() has already dismissed: the call carries its own hooks
      // and url and can run after the popup is deleted.
      uiclock::schedule_once([&app, hooks, url] { open_link(app, hooks, url); },
                             LINK_DELAY_SECONDS);
    });
  };
  uiclock::bind_debounced_once(how_btn, "on_release", open_later(rules_url), 2);
  uiclock::bind_debounced_once(more_btn, "on_release", open_later(more_videos_url), 2);
  QObject::connect(close_btn, &widgetry::RoundedButton::released, popup, close);

  popup->open();
  // Counts from the opening, whatever the user does meanwhile; if the popup has gone by then,
  // close does nothing.
  uiclock::schedule_once_for(popup, close, CLOSING_SECONDS);
  return popup;
}

}  // namespace tarnwick::settings

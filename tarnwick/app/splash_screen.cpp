/*
 * Builds the opening screen and places its three parts anew whenever the screen's size changes.
 * splash_facts copies what is needed out of the application state, and the constructor makes the
 * address, the logo and the notice from that copy, keeping the gap and the text heights. Each
 * resize feeds those measures to splash_column and turns the answer into position hints. The logo
 * has no picture until load_logo is called.
 */
#include <assets/asset_names.h>
#include <tarnlog/logger.h>
#include <tarnwick/app/splash_layout.h>
#include <tarnwick/app/splash_screen.h>
#include <tarnwick/table/spill_label.h>
#include <widgetry/box_layout.h>
#include <widgetry/float_layout.h>
#include <widgetry/hyperlink_label.h>
#include <widgetry/markup.h>
#include <widgetry/metrics.h>

#include <QResizeEvent>

#include <filesystem>

namespace tarnwick::app {

SplashFacts splash_facts(shell::AppState& state) {
  SplashFacts f;
  f.PLAT_FORM = state.facts.PLAT_FORM;
  f.language = state.settings.get().language;
  f.SITE_BASE_URL = state.facts.endpoints.SITE_BASE_URL;
  f.isConnected = state.facts.isConnected;
  f.FONT_SIZE = state.facts.sizes.FONT_SIZE;
  f.SPACING_SIZE = state.facts.sizes.SPACING_SIZE;
  f.img_path = state.facts.img_path;
  return f;
}

// The query is appended as it is, so site_base must not already contain one.
std::string web_link(const std::string& site_base, const std::string& language) {
  return language == "CHN" ? site_base + "?lang=zh-hans" : site_base;
}

std::string internet_message(bool connected, const std::string& language) {
  const bool chinese = language == "CHN";
  if (connected)
    return chinese ? "顺利连接到服务器，加载游戏。。。"
                   : "Connected to server, loading the game...";
  return chinese ? "没法连接到服务器。\n离线模式下有些功能不可用。"
                 : "Cannot connect to server. \nPlay in offline mode.";
}

namespace {

// The middle of the screen, whose children may draw past it: on a narrow, dense screen the logo
// and the notice keep their sizes and show whole over the free room around it.
class OpenContainer : public widgetry::FloatLayout {
 protected:
  // Each side may be overdrawn by half the box, rounded up: a box 101 wide gives 51 to the left
  // and 51 to the right.
  QMargins overflow() const override {
    const QRect b = box();
    const int dx = (b.width() + 1) / 2;
    const int dy = (b.height() + 1) / 2;
    return QMargins(dx, dy, dx, dy);
  }
  void resizeEvent(QResizeEvent* e) override {
    widgetry::FloatLayout::resizeEvent(e);
    // The allowance depends on the box, so it has to be refreshed after each resize.
    refresh_overflow();
  }
};

}  // namespace

SplashScreen::SplashScreen(const SplashFacts& facts, const QString& name, QWidget* parent)
    : widgetry::Screen(name, parent) {
  using widgetry::dp;
  auto* root = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  root->setObjectName(QStringLiteral("splash_root"));
  root->set_padding(widgetry::Padding::all(dp(facts.SPACING_SIZE)));
  root->set_spacing(dp(facts.SPACING_SIZE));

  auto* container = new OpenContainer();
  container->setObjectName(QStringLiteral("splash_container"));
  widgetry::set_pos_hint(container, widgetry::CENTERED);
  gap_ = dp(facts.SPACING_SIZE);

  const QString site = QString::fromStdString(facts.SITE_BASE_URL);
  // On iOS the address is plain text at the normal font size; elsewhere it is a link at twice that
  // size, so link_height_ also doubles, from dp(20) to dp(40).
  if (facts.PLAT_FORM == "ios") {
    web_label = new widgetry::Label();
    web_label->set_text(site);
    web_label->set_font_size(facts.FONT_SIZE);
    link_height_ = dp(20);
  } else {
    const QString link = QString::fromStdString(web_link(facts.SITE_BASE_URL, facts.language));
    // Both strings are escaped so that brackets in an address are not read as markup. The
    // two-argument arg() fills both places in one pass, so a "%2" inside the link is not replaced.
    web_label = new widgetry::HyperlinkLabel(
        QStringLiteral("[ref=%1][color=#0000ff][u]%2[/u][/color][/ref]")
            .arg(widgetry::escape_markup(link), widgetry::escape_markup(site)));
    web_label->set_font_size(facts.FONT_SIZE * 2);
    link_height_ = dp(40);
  }
  web_label->set_box_size(QSize(10, static_cast<int>(link_height_)));
  web_label->setObjectName(QStringLiteral("web_label"));
  // A long address on a narrow screen is shown whole, smaller.
  web_label->set_fit_width(true);
  web_label->set_halign(widgetry::HAlign::center);
  web_label->set_valign(widgetry::VAlign::middle);
  widgetry::set_size_hint(web_label, 1.0, std::nullopt);
  widgetry::set_pos_hint(web_label, widgetry::CENTERED);
  container->add_widget(web_label);

  logo_splash = new widgetry::Image();
  logo_splash->setObjectName(QStringLiteral("logo_splash"));
  logo_file_ = facts.img_path / "icon.zip";
  logo_splash->set_anim_delay(assets::ANIMATION_FRAME_SECONDS);
  widgetry::set_size_hint(logo_splash, std::nullopt, std::nullopt);
  // A starting size only; resizeEvent replaces it with the side that the column leaves for the
  // logo.
  logo_splash->set_box_size(QSize(static_cast<int>(dp(200)), static_cast<int>(dp(200))));
  widgetry::set_pos_hint(logo_splash, widgetry::CENTERED);
  logo_splash->set_fit_mode(widgetry::FitMode::contain);
  container->add_widget(logo_splash);

  msg_label = new table::SpillLabel(
      QString::fromStdString(internet_message(facts.isConnected, facts.language)));
  msg_label->setObjectName(QStringLiteral("msg_label"));
  msg_label->set_font_size(facts.FONT_SIZE * 2);
  widgetry::set_size_hint(msg_label, 1.0, std::nullopt);
  // Its two lines are higher than the single line's box.
  message_height_ = std::max(dp(40), text_height(msg_label, msg_label->text().count('\n') + 1));
  // For two lines at a font size of 32, text_height gives 2 * 1.4 * 32 = 89.6; the box takes the
  // larger of that and dp(40), cut to whole pixels.
  msg_label->set_box_size(QSize(10, static_cast<int>(message_height_)));
  widgetry::set_pos_hint(msg_label, widgetry::CENTERED);
  container->add_widget(msg_label);

  root->add_widget(container);
  add_widget(root);
}

double SplashScreen::text_height(const widgetry::Label* label, int lines) {
  // The line height of the fonts the screen uses, about 1.4 times their pixel size.
  return lines * 1.4 * label->font_size();
}

void SplashScreen::resizeEvent(QResizeEvent* e) {
  widgetry::Screen::resizeEvent(e);
  // The column lies in the root's padding, one gap from each edge.
  const double h = e->size().height() - 2 * gap_;
  // Without a positive height there is no room to place anything, and the hints below divide by h.
  if (h <= 0) return;
  const SplashColumn column =
      splash_column(h, gap_, widgetry::dp(200), link_height_, message_height_);
  // splash_column measures down from the top, while the hint is a fraction measured up from the
  // bottom: with h = 400, a centre at 50 gives 1 - 50 / 400 = 0.875.
  const auto at = [h](double center_y) {
    return widgetry::PosHint().with_center_x(0.5).with_center_y(1.0 - center_y / h);
  };
  widgetry::set_pos_hint(web_label, at(column.link_center_y));
  widgetry::set_pos_hint(logo_splash, at(column.logo_center_y));
  widgetry::set_pos_hint(msg_label, at(column.message_center_y));
  const int side = static_cast<int>(column.logo_side);
  logo_splash->set_box_size(QSize(side, side));
}

void SplashScreen::load_logo() {
  // Once a source is set, further calls do nothing. After a missing file it is still empty, so a
  // later call looks for the file again.
  if (!logo_splash->source().isEmpty()) return;
  std::error_code ec;
  if (std::filesystem::is_regular_file(logo_file_, ec))
    logo_splash->set_source(QString::fromStdString(logo_file_.string()));
  else
    TARN_LOG_WARN("Splash animation not found: {}", logo_file_.string());
}

}  // namespace tarnwick::app

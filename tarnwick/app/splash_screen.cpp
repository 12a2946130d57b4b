#include <assets/asset_names.h>
#include <tarnlog/logger.h>
#include <tarnwick/app/splash_screen.h>
#include <tarnwick/table/spill_label.h>
#include <widgetry/box_layout.h>
#include <widgetry/float_layout.h>
#include <widgetry/hyperlink_label.h>
#include <widgetry/markup.h>
#include <widgetry/metrics.h>

#include <filesystem>

namespace tarnwick::shell {

SplashFacts splash_facts(AppState& state) {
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
  QMargins overflow() const override {
    const QRect b = box();
    const int dx = (b.width() + 1) / 2;
    const int dy = (b.height() + 1) / 2;
    return QMargins(dx, dy, dx, dy);
  }
  void resizeEvent(QResizeEvent* e) override {
    widgetry::FloatLayout::resizeEvent(e);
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
  widgetry::set_size_hint(container, 0.5, 0.5);
  widgetry::set_pos_hint(container, widgetry::CENTERED);

  const QString site = QString::fromStdString(facts.SITE_BASE_URL);
  if (facts.PLAT_FORM == "ios") {
    web_label = new widgetry::Label();
    web_label->set_text(site);
    web_label->set_font_size(facts.FONT_SIZE);
    web_label->set_box_size(QSize(10, static_cast<int>(dp(20))));
  } else {
    const QString link = QString::fromStdString(web_link(facts.SITE_BASE_URL, facts.language));
    web_label = new widgetry::HyperlinkLabel(
        QStringLiteral("[ref=%1][color=#0000ff][u]%2[/u][/color][/ref]")
            .arg(widgetry::escape_markup(link), widgetry::escape_markup(site)));
    web_label->set_font_size(facts.FONT_SIZE * 2);
    web_label->set_box_size(QSize(10, static_cast<int>(dp(40))));
  }
  web_label->setObjectName(QStringLiteral("web_label"));
  // A long address on a narrow screen is shown whole, smaller.
  web_label->set_fit_width(true);
  web_label->set_halign(widgetry::HAlign::center);
  web_label->set_valign(widgetry::VAlign::middle);
  widgetry::set_size_hint(web_label, 1.0, std::nullopt);
  widgetry::set_pos_hint(web_label, widgetry::PosHint().with_center_x(0.5).with_center_y(0.8));
  container->add_widget(web_label);

  logo_splash = new widgetry::Image();
  logo_splash->setObjectName(QStringLiteral("logo_splash"));
  logo_file_ = facts.img_path / "icon.zip";
  logo_splash->set_anim_delay(assets::ANIMATION_FRAME_SECONDS);
  widgetry::set_size_hint(logo_splash, std::nullopt, std::nullopt);
  logo_splash->set_box_size(QSize(static_cast<int>(dp(200)), static_cast<int>(dp(200))));
  widgetry::set_pos_hint(logo_splash, widgetry::CENTERED);
  logo_splash->set_fit_mode(widgetry::FitMode::contain);
  container->add_widget(logo_splash);

  msg_label = new table::SpillLabel(
      QString::fromStdString(internet_message(facts.isConnected, facts.language)));
  msg_label->setObjectName(QStringLiteral("msg_label"));
  msg_label->set_font_size(facts.FONT_SIZE * 2);
  widgetry::set_size_hint(msg_label, 1.0, std::nullopt);
  msg_label->set_box_size(QSize(10, static_cast<int>(dp(40))));
  widgetry::set_pos_hint(msg_label, widgetry::PosHint().with_center_x(0.5).with_center_y(0.2));
  container->add_widget(msg_label);

  root->add_widget(container);
  add_widget(root);
}

void SplashScreen::load_logo() {
  if (!logo_splash->source().isEmpty()) return;
  std::error_code ec;
  if (std::filesystem::is_regular_file(logo_file_, ec))
    logo_splash->set_source(QString::fromStdString(logo_file_.string()));
  else
    TARN_LOG_WARN("Splash animation not found: {}", logo_file_.string());
}

}  // namespace tarnwick::shell

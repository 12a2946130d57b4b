// signin-popup-screenshots: renders the sign-in popup and the sign-out confirmation offscreen, in
// both languages, at a desktop and a phone-like window size, and writes them as PNG files.
//   signin-popup-screenshots OUT_DIR [ASSET_DIR]

#include <tarnwick/shell/language_texts.h>
#include <tarnwick/signin/login_popup.h>
#include <testsupport/shots/offscreen_tool.h>
#include <widgetry/rounded_label.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using namespace tarnwick;

struct Shot {
  const char* name;
  int width;
  int height;
  double font_size;
  double scale;
};

// Two field errors of a refused registration, as the server words them.
const char* field_errors(const std::string& language) {
  return language == "CHN" ? "该电子邮件地址已被注册。\n密码太短，至少需要 8 个字符。"
                           : "An account with this e-mail already exists.\nThis password is too "
                             "short. It must contain at least 8 characters.";
}

// Builds its own state, settings, sign-in object and window on each call, opens the popup over
// that window and returns the result of save_png.
bool render(const std::string& out_dir, const Shot& shot, const std::string& language,
            bool signed_in, bool with_errors, const std::filesystem::path& assets) {
  shell::AppState state;
  state.facts.img_path = assets / "images";
  state.facts.sizes.FONT_SIZE = shot.font_size;
  state.facts.sizes.SPACING_SIZE = 10;
  // The shot's name decides the device type as well as the file name, so renaming the "phone"
  // entry in main would change what is rendered.
  if (std::string(shot.name) == "phone") state.facts.device.DEVICE_TYPE = "phone";
  shell::Settings settings;
  settings.avatar_files = shell::avatar_files_default();
  settings.params = shell::params_default("bg_music.ogg");
  settings.language = language;
  // Runs before the settings are handed to the state, so what it changes reaches both the state
  // and the background colour read from the local object below.
  shell::apply_theme_colours(settings);
  state.settings.set(settings);
  state.session.with([signed_in](shell::SessionState& s) { s.IS_LOGGED_IN = signed_in; });

  signin::SigninHooks hooks;
  // Both hooks keep a reference to shot, which lives in main's array and so outlasts signin, a
  // local of this call.
  hooks.font_size = [&shot] { return shot.font_size * shot.scale; };
  hooks.scale = [&shot] { return shot.scale; };
  signin::Signin signin(state, hooks);

  const auto bg = settings.background_color;
  // The table screen the popup opens over, in the theme's background, darker.
  testsupport::shots::StandInWindow window(
      shot.width, shot.height,
      QColor::fromRgbF(static_cast<float>(bg[0] * 0.6), static_cast<float>(bg[1] * 0.6),
                       static_cast<float>(bg[2] * 0.6)));
  auto* popup = signin::open_login_popup(signin, &window);
  if (with_errors) {
    // The messages go straight into the popup's label, so no registration has to be refused to get
    // this picture.
    if (auto* msg = popup->findChild<widgetry::RoundedLabel*>("msg_label"))
      msg->set_text(QString::fromUtf8(field_errors(language)));
  }
  testsupport::shots::process_events(5);
  // A phone shot in Chinese with errors becomes login_phone_chn_errors.png; a signed-in state
  // gives the logout_ prefix.
  const std::string file = out_dir + "/" + (signed_in ? "logout_" : "login_") + shot.name + "_" +
                           (language == "CHN" ? "chn" : "eng") + (with_errors ? "_errors" : "") +
                           ".png";
  return testsupport::shots::save_png(window, QString::fromStdString(file));
}

}  // namespace

int main(int argc, char** argv) {
  testsupport::shots::OffscreenTool tool(argc, argv);
  const auto args = tool.arguments(1, 2, "OUT_DIR [ASSET_DIR]");
  // Wrong arguments exit with 2, a picture that could not be rendered with 1.
  if (!args) return 2;
  const std::string out_dir = (*args)[0].toStdString();
  const std::filesystem::path assets =
      args->size() > 1 ? (*args)[1].toStdString() : std::string(TARNWICK_ASSET_OUT);
  tool.use_assets(QString::fromStdString(assets.string()));
  const Shot shots[] = {{"desktop", 1280, 800, 12.5, 1.4}, {"phone", 844, 390, 12.5, 0.9}};
  bool ok = true;
  // Two sizes, two languages and three variants make 12 pictures: variant 0 is signed out, 1
  // signed in, 2 signed out with errors. render stands left of the &&, so one failure does not
  // keep the rest from being written.
  for (const auto& shot : shots)
    for (const char* language : {"ENG", "CHN"})
      for (int variant = 0; variant < 3; ++variant)
        ok = render(out_dir, shot, language, variant == 1, variant == 2, assets) && ok;
  return ok ? 0 : 1;
}

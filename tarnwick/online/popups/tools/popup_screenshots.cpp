// online-popup-screenshots: renders the table invitation, the join request and the table chat
// popups offscreen in both languages at a desktop and a phone size and writes them as PNG files.
//   online-popup-screenshots OUT_DIR

#include <tarnwick/online/popups/chat_popup.h>
#include <tarnwick/online/popups/join_request_popup.h>
#include <tarnwick/online/popups/table_invite_popup.h>
#include <testsupport/shots/offscreen_tool.h>
#include <widgetry/popup.h>

#include <QWidget>

#include <functional>
#include <string>

namespace {

using namespace tarnwick;

// One screen to imitate: the window size together with the font size and spacing that suit it. The
// name becomes part of the file names.
struct Shot {
  const char* name;
  int width;
  int height;
  double font_size;
  double spacing;
};

settings::PopupLook look_for(const Shot& shot, bool chinese) {
  settings::PopupLook look;
  look.chinese = chinese;
  look.font_size = shot.font_size;
  look.spacing = shot.spacing;
  // The default theme's colours.
  look.background_color = {0.13, 0.16, 0.2, 1};
  look.window_text_color = {1, 1, 1, 1};
  look.button_color = {0.25, 0.5, 0.85, 1};
  look.bn_text_color = {1, 1, 1, 1};
  return look;
}

// Draws one popup over a fresh window and saves the whole window. The file name joins popup,
// screen and language, for example invite_phone_chn.png. Returns whether saving worked.
bool render(const std::string& out, const Shot& shot, bool chinese, const char* what,
            const std::function<widgetry::Popup*(const settings::PopupLook&, QWidget*)>& open) {
  testsupport::shots::StandInWindow window(shot.width, shot.height);
  open(look_for(shot, chinese), &window);
  // The popup has to be laid out and painted before the window is saved, and that happens while
  // events are processed.
  testsupport::shots::process_events();
  const std::string file =
      out + "/" + what + "_" + shot.name + "_" + (chinese ? "chn" : "eng") + ".png";
  return testsupport::shots::save_png(window, QString::fromStdString(file));
}

}  // namespace

int main(int argc, char** argv) {
  testsupport::shots::OffscreenTool tool(argc, argv);
  const auto out_dir = tool.out_dir_with_assets();
  // Exit code 2 means there is no output directory to work with; 1 means that at least one picture
  // could not be saved.
  if (!out_dir) return 2;
  const std::string& out = *out_dir;
  // Two screens, two languages and three popups make 12 pictures.
  const Shot shots[] = {{"desktop", 1280, 720, 20, 12}, {"phone", 844, 390, 14, 6}};
  bool ok = true;
  for (const Shot& shot : shots) {
    for (const bool chinese : {false, true}) {
      // render() stands to the left of && so that it runs even after an earlier failure. With ok
      // first, one failed picture would skip all the later ones.
      ok = render(out, shot, chinese, "invite",
                  [](const settings::PopupLook& look, QWidget* over) {
                    // The callbacks stay empty because nothing is clicked here.
                    return online::on_table_invite_popup(look, QStringLiteral("Bo"), {}, over);
                  }) &&
           ok;
      ok = render(out, shot, chinese, "join_request",
                  [](const settings::PopupLook& look, QWidget* over) {
                    return online::on_join_request_popup(look, QString::fromUtf8("小明"), {}, {},
                                                         over);
                  }) &&
           ok;
      ok = render(out, shot, chinese, "chat",
                  [](const settings::PopupLook& look, QWidget* over) {
                    return online::open_chat_popup(look, {}, {}, over);
                  }) &&
           ok;
    }
  }
  return ok ? 0 : 1;
}

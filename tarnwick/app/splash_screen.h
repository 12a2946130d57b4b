// The first screen of the application: the game site's address (a link, except on iOS), the
// animated logo, and whether the server could be reached when the application started. Built
// once; it does not follow later changes of language, connection or window size.
#pragma once

#include <tarnwick/shell/app_state.h>
#include <widgetry/image.h>
#include <widgetry/label.h>
#include <widgetry/screen_manager.h>

#include <filesystem>

namespace tarnwick::app {

struct SplashFacts {
  std::string PLAT_FORM;
  std::string language;
  std::string SITE_BASE_URL;
  bool isConnected = false;
  double FONT_SIZE = 0;
  double SPACING_SIZE = 0;
  std::filesystem::path img_path;
};

SplashFacts splash_facts(shell::AppState& state);

// The site line's link target: the address, with "?lang=zh-hans" on a Chinese interface.
std::string web_link(const std::string& site_base, const std::string& language);
// The connection line.
std::string internet_message(bool connected, const std::string& language);

class SplashScreen : public widgetry::Screen {
  Q_OBJECT

 public:
  explicit SplashScreen(const SplashFacts& facts, const QString& name = "splash",
                        QWidget* parent = nullptr);

  // Gives the logo its animation, the image folder's "icon.zip" (none, with a warning, when it is
  // missing). The application calls it once the window has shown its first frame, so the
  // archive's reading and decoding never hold up the splash.
  void load_logo();

  widgetry::Label* web_label = nullptr;
  widgetry::Image* logo_splash = nullptr;
  widgetry::Label* msg_label = nullptr;

 protected:
  // Lays the address, the logo and the notice out as one column for the screen's height.
  void resizeEvent(QResizeEvent* e) override;

 private:
  static double text_height(const widgetry::Label* label, int lines);
  std::filesystem::path logo_file_;
  double gap_ = 0;
  double link_height_ = 0;
  double message_height_ = 0;
};

}  // namespace tarnwick::app

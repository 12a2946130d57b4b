// One tile of the help popup: a thumbnail (or a red play sign), a title and a subtitle on a
// light-grey rounded card. A released tap closes the popup that holds the card and, a tenth of a
// second later, opens the card's link in the system browser; a card without a link does nothing.
#pragma once

#include <tarnwick/settings/settings_hooks.h>

#include <widgetry/box_layout.h>
#include <widgetry/label.h>
#include <widgetry/popup.h>

#include <QPointer>

#include <string>

namespace tarnwick::settings {

class VideoCard : public widgetry::BoxLayout {
  Q_OBJECT

 public:
  // A release opens `url` through `hooks`.
  VideoCard(const QString& title, const QString& subtitle, std::string url, shell::AppState& state,
            SettingsHooks hooks, widgetry::Popup* parent_popup = nullptr,
            const QString& thumb_source = {}, QWidget* parent = nullptr);

  const std::string& url() const { return url_; }
  widgetry::Label* title_lbl() const { return title_lbl_; }
  widgetry::Label* subtitle_lbl() const { return subtitle_lbl_; }
  // The image when the card has a thumbnail, else the play sign.
  QWidget* thumb() const { return thumb_; }

 signals:
  void pressed();
  void released();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void on_card_release();

  std::string url_;
  shell::AppState& state_;
  SettingsHooks hooks_;
  QPointer<widgetry::Popup> parent_popup_;
  double radius_;
  bool down_ = false;
  QWidget* thumb_ = nullptr;
  widgetry::Label* title_lbl_ = nullptr;
  widgetry::Label* subtitle_lbl_ = nullptr;
};

}  // namespace tarnwick::settings

/*
 * Builds a tappable tile from boxes and labels and turns a mouse press and release into opening a
 * link. The constructor lays out a picture column and a text column in sizes taken from the
 * popup's look. The mouse handlers share down_ to recognise a tap and emit released; the debounced
 * handler bound in the constructor then dismisses the popup and schedules the link. paintEvent
 * draws the card's background from box() and radius_.
 */
#include <tarnwick/settings/popup_look.h>
#include <tarnwick/settings/settings_hooks.h>
#include <tarnwick/settings/video_card.h>
#include <uiclock/debounce.h>
#include <uiclock/schedule_once.h>
#include <widgetry/image.h>
#include <widgetry/metrics.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick::settings {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1, fully opaque: 0xCC0000 gives red 204 / 255 = 0.8,
// green and blue 0.
widgetry::Rgba hex(unsigned rgb) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1};
}

widgetry::Label* card_text(const QString& text, const char* name, unsigned colour, double size) {
  auto* label = new widgetry::Label();
  label->setObjectName(QString::fromLatin1(name));
  label->set_text(text);
  label->set_halign(widgetry::HAlign::left);
  label->set_valign(widgetry::VAlign::middle);
  label->set_color(hex(colour));
  label->set_font_size(size);
  label->set_wrap(true);
  return label;
}

}  // namespace

VideoCard::VideoCard(const QString& title, const QString& subtitle, std::string url,
                     shell::AppState& state, SettingsHooks hooks, widgetry::Popup* parent_popup,
                     const QString& thumb_source, QWidget* parent)
    : widgetry::BoxLayout(widgetry::Orientation::horizontal, parent),
      url_(std::move(url)),
      state_(state),
      hooks_(std::move(hooks)),
      parent_popup_(parent_popup) {
  // Read once here, so a later change of the settings does not restyle a card that already exists.
  const PopupLook look = popup_look(state_);
  radius_ = look.font_size;
  set_spacing(look.spacing);
  // Little room above and below: the two lines of text fill the card's height.
  set_padding({look.spacing, 0.4 * look.spacing, look.spacing, 0.4 * look.spacing});

  auto* thumb_box = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  thumb_box->setObjectName(QStringLiteral("thumb_box"));
  // No width hint, so the column keeps the 50 dp set next, while the height hint of 1.0 lets it
  // follow the card.
  widgetry::set_size_hint(thumb_box, std::nullopt, 1.0);
  thumb_box->set_box_size(QSize(static_cast<int>(widgetry::dp(50)), thumb_box->height()));
  if (!thumb_source.isEmpty()) {
    auto* image = new widgetry::Image();
    image->set_fit_mode(widgetry::FitMode::contain);
    image->set_source(thumb_source);
    thumb_ = image;
  } else {
    auto* play = card_text(QStringLiteral("▶"), "play_sign", 0xCC0000, 2 * look.font_size);
    play->set_halign(widgetry::HAlign::center);
    play->set_wrap(false);
    thumb_ = play;
  }
  thumb_box->add_widget(thumb_);
  add_widget(thumb_box);

  auto* text_box = new widgetry::BoxLayout(widgetry::Orientation::vertical);
  text_box->setObjectName(QStringLiteral("text_box"));
  // The title sits on the middle line and the subtitle hangs from it.
  title_lbl_ = card_text(title, "title_lbl", 0x111111, 1.2 * look.font_size);
  title_lbl_->set_valign(widgetry::VAlign::bottom);
  subtitle_lbl_ = card_text(subtitle, "subtitle_lbl", 0x444444, look.font_size);
  subtitle_lbl_->set_valign(widgetry::VAlign::top);
  text_box->add_widget(title_lbl_);
  text_box->add_widget(subtitle_lbl_);
  add_widget(text_box);

  uiclock::bind_debounced_once(this, "on_release",
                               uiclock::DebouncedHandler0([this] { on_card_release(); }), 2);
}

void VideoCard::on_card_release() {
  // Returns before the dismissal, so a tap on a card without a link leaves the popup open.
  if (url_.empty()) return;
  // A QPointer turns null once the popup is destroyed, so the test covers both a popup that is
  // gone and one that was never given.
  if (parent_popup_) parent_popup_->dismiss();
  // The card may be gone when the call runs: it takes the link with it.
  uiclock::schedule_once(
      [state = &state_, hooks = hooks_, url = url_] { open_link(*state, hooks, url); }, 0.1);
}

void VideoCard::mousePressEvent(QMouseEvent* e) {
  down_ = collide_point(e->position());
  if (down_) emit pressed();
  e->accept();
}

// A tap counts only if it began and ended on the card; sliding off before letting go cancels it.
// down_ is copied and cleared first, so one press yields at most one released.
void VideoCard::mouseReleaseEvent(QMouseEvent* e) {
  const bool was_down = down_;
  down_ = false;
  e->accept();
  if (was_down && collide_point(e->position())) emit released();
}

void VideoCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(box()), radius_, radius_);
  p.fillPath(path, widgetry::to_qcolor(hex(0xCCCCCC)));
}

}  // namespace tarnwick::settings

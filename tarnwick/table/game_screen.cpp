#include <tarnwick/table/card_layer.h>
#include <tarnwick/table/card_pictures.h>
#include <tarnwick/table/game_screen.h>
#include <tarnwick/table/gui_thread.h>
#include <tarnwick/table/hand_fan.h>
#include <tarnwick/table/round_decisions.h>
#include <tarnwick/table/table_parts.h>

#include <uiclock/schedule_once.h>

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cassert>
#include <vector>

namespace tarnwick::table {

namespace {

// The labels take the new size's font 0.1 s after the window's size (update_ui). Their fonts
// and glyphs load before then, a share in each of the frames between, from the second on.
constexpr double FONT_PRELOAD_START = 0.025;
constexpr std::size_t FONT_PRELOAD_FRAMES = 4;

void set_font(widgetry::Label* label, double font_size) {
  if (label != nullptr) label->set_font_size(font_size);
}

// Lies under an overlay, over the whole table: takes every press and wheel turn that misses the
// overlay, and shows and goes with it.
class InputShield final : public QWidget {
 public:
  InputShield(QWidget* table, QWidget* overlay) : QWidget(table), overlay_(overlay) {
    setObjectName(QStringLiteral("input_shield"));
    setAttribute(Qt::WA_NoSystemBackground);
    widgetry::Container::set_unmanaged(this, true);
    setGeometry(table->rect());
    setVisible(!overlay->isHidden());
    overlay->installEventFilter(this);
    connect(overlay, &QObject::destroyed, this, [this] {
      hide();
      deleteLater();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == overlay_ && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
      setVisible(e->type() == QEvent::Show);
    return false;
  }
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
        e->accept();
        return true;
      default:
        return QWidget::event(e);
    }
  }

 private:
  QWidget* overlay_;
};

}  // namespace

shell::TableSizes& table_sizes() {
  static shell::TableSizes sizes;
  assert(on_gui_thread());
  return sizes;
}

GameScreen::GameScreen(shell::AppState& state, QWidget* parent)
    : widgetry::FloatLayout(parent),
      state_(state),
      own_card_pictures_(std::make_unique<CardPictures>(state.facts)),
      card_pictures_(own_card_pictures_.get()) {
  hand_fan = new HandFan(this);
  card_layer = new CardLayer(this, *card_pictures_);
  widgetry::Container::set_unmanaged(hand_fan, true);
  widgetry::Container::set_unmanaged(card_layer, true);
  round_decisions_ = std::make_unique<RoundDecisions>(*this);
}

GameScreen::~GameScreen() = default;

void GameScreen::set_card_pictures(CardPictures& pictures) {
  card_pictures_ = &pictures;
  card_layer->set_pictures(pictures);
  own_card_pictures_.reset();
}

void GameScreen::bind(const TableWidgets& made) { static_cast<TableWidgets&>(*this) = made; }

void GameScreen::post(std::function<void()> draw) {
  on_gui([alive = std::weak_ptr<int>(alive_), draw = std::move(draw)] {
    if (alive.lock()) draw();
  });
}

void GameScreen::add_overlay(QWidget* panel) {
  overlays_.emplace_back(new InputShield(this, panel));
  overlays_.emplace_back(panel);
  add_widget(panel);
  keep_layers_on_top();
}

void GameScreen::keep_layers_on_top() {
  std::erase_if(overlays_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  std::vector<QWidget*> top{hand_fan, card_layer};
  for (const QPointer<QWidget>& w : overlays_) top.push_back(w.data());
  // A raise repaints the whole layer, that is the whole table: only when something lies above.
  std::vector<QWidget*> last;
  const QObjectList& c = children();
  for (auto it = c.rbegin(); it != c.rend() && last.size() < top.size(); ++it)
    if (auto* w = qobject_cast<QWidget*>(*it)) last.push_back(w);
  if (std::equal(top.rbegin(), top.rend(), last.begin(), last.end())) return;
  for (QWidget* w : top) w->raise();
}

void GameScreen::resizeEvent(QResizeEvent* e) {
  if (size_rule_) size_rule_(e->size());
  // A table laid out for the first time draws nothing yet that it could load ahead.
  const bool resized = isVisible() && !e->oldSize().isEmpty();
  // Until their fonts follow the new size, the captions keep the size they fit at: a caption
  // fitted afresh to its new box would load a font for those few frames only.
  if (resized)
    for (widgetry::Label* label : font_labels()) label->hold_fitted_size();
  widgetry::FloatLayout::resizeEvent(e);
  hand_fan->relayout();
  card_layer->relayout();
  for (const QPointer<QWidget>& w : overlays_)
    if (auto* shield = dynamic_cast<InputShield*>(w.data())) shield->setGeometry(rect());
  keep_layers_on_top();
  if (resized) preload_fonts(0, FONT_PRELOAD_START);
}

std::vector<widgetry::Label*> GameScreen::sized_labels(bool is_multi) const {
  std::vector<widgetry::Label*> labels(translatable_widgets.begin(), translatable_widgets.end());
  labels.insert(labels.end(), {score_label_2, message_label});
  for (int n = 0; n < 4; ++n) {
    const auto i = static_cast<std::size_t>(n);
    labels.insert(labels.end(),
                  {player_name_label[i], player_title_label[i], player_host_label[i]});
  }
  labels.push_back(is_multi ? chat_button : auto_play_button);
  std::erase(labels, nullptr);
  return labels;
}

std::vector<widgetry::Label*> GameScreen::font_labels() const {
  std::vector<widgetry::Label*> labels = sized_labels(false);
  if (chat_button != nullptr) labels.push_back(chat_button);
  return labels;
}

void GameScreen::preload_fonts(std::size_t share, double delay) {
  font_preload_.cancel();
  font_preload_ = uiclock::schedule_once_for(
      this,
      [this, share] {
        // Every FONT_PRELOAD_FRAMES-th label from `share` on: the captions that shrink to fit,
        // the dearest to load, lie side by side in the list and so fall in different shares.
        const std::vector<widgetry::Label*> labels = font_labels();
        for (std::size_t i = share; i < labels.size(); i += FONT_PRELOAD_FRAMES)
          labels[i]->preload_font_size(table_sizes().font_size);
        if (share + 1 < FONT_PRELOAD_FRAMES) preload_fonts(share + 1, CardLayer::FRAME_SECONDS);
      },
      delay);
}

void GameScreen::update_ui(bool is_multi) {
  const shell::TableSizes& s = table_sizes();
  for (widgetry::Label* w : sized_labels(is_multi)) set_font(w, s.font_size);
  if (deck_img != nullptr) {
    constexpr double squared = CARD_DISPLAY_SCALE * CARD_DISPLAY_SCALE;
    deck_img->set_box_size(
        QSize(static_cast<int>(s.card_width * squared), static_cast<int>(s.card_height * squared)));
  }
  set_font(is_multi ? chat_button : auto_play_button, s.font_size);
  // The hand the fan shows, at the new card size.
  hand_fan->relayout();
  hand_fan->update();
  draw_bottom();
  redraw_tricks();
}

void GameScreen::park(QWidget* records_widget) {
  records_widget->hide();
  records_widget->setParent(this);
  widgetry::Container::set_unmanaged(records_widget, true);
}

}  // namespace tarnwick::table

// widgetry-gallery: every widget of the library in its states (enabled, disabled, hovered,
// pressed, checked) on one window. With --screenshot FILE it renders the window offscreen,
// saves it as PNG and exits.

#include <widgetry/avatar_picker.h>
#include <widgetry/box_layout.h>
#include <widgetry/colored_switch.h>
#include <widgetry/custom_divider.h>
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/float_layout.h>
#include <widgetry/grid_layout.h>
#include <widgetry/hyperlink_label.h>
#include <widgetry/image_button.h>
#include <widgetry/labeled_progress_bar.h>
#include <widgetry/metrics.h>
#include <widgetry/password_field.h>
#include <widgetry/resources.h>
#include <widgetry/robust_image.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>
#include <widgetry/scalable_check_box.h>
#include <widgetry/styled_spinner.h>

#include "sample_images.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

namespace {

using namespace widgetry;

constexpr Rgba PANEL_BG{0.16, 0.18, 0.22, 1};

// Holds a button down, as a touch that has not been lifted yet.
void hold_pressed(QWidget* w) {
  const QPointF at = QRectF(box_geometry_of(w)).center() - QPointF(w->pos());
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

void hover(HoverBehavior* b, QWidget* w) {
  b->on_mouse_pos(QPointF(w->mapToGlobal(QRectF(w->rect()).center())));
}

// One titled cell of the gallery; `row` holds the samples side by side.
BoxLayout* cell(GridLayout* grid, const QString& title) {
  auto* box = new BoxLayout(Orientation::vertical);
  box->set_spacing(dp(4));
  box->set_padding(Padding::all(dp(6)));
  auto* caption = new RoundedLabel(title);
  caption->set_font_size(dp(14));
  caption->set_halign(HAlign::left);
  caption->set_padding(dp(4), 0);
  caption->set_bg_color({0.25, 0.28, 0.34, 1});
  caption->set_corner_radius({6});
  set_size_hint(caption, 1.0, std::nullopt);
  caption->set_box_size(QSize(10, static_cast<int>(dp(22))));
  box->add_widget(caption);
  auto* row = new BoxLayout(Orientation::horizontal);
  row->set_spacing(dp(14));
  row->set_padding(Padding{dp(4), dp(8), dp(12), dp(10)});
  box->add_widget(row);
  grid->add_widget(box);
  return row;
}

RoundedButton* button(BoxLayout* row, const QString& text) {
  auto* b = new RoundedButton(text);
  b->set_font_size(dp(16));
  b->set_box_size(QSize(static_cast<int>(dp(84)), static_cast<int>(dp(44))));
  set_pos_hint(b, PosHint().with_center_y(0.5));
  row->add_widget(b);
  return b;
}

struct Gallery {
  FloatLayout window;
  std::vector<std::function<void()>> after_show;
};

void build(Gallery& g, const QString& images) {
  g.window.setWindowTitle(QStringLiteral("widgetry gallery"));
  g.window.resize(1280, 1080);
  QPalette pal = g.window.palette();
  pal.setColor(QPalette::Window, to_qcolor(PANEL_BG));
  g.window.setPalette(pal);
  g.window.setAutoFillBackground(true);

  auto* root = new BoxLayout(Orientation::vertical);
  g.window.add_widget(root);
  auto* grid = new GridLayout(3);
  grid->set_padding(Padding::all(dp(8)));
  grid->set_spacing(dp(8));
  set_size_hint(grid, 1.0, 0.64);
  root->add_widget(grid);
  // The bottom row: the tabbed panel and the avatar picker, which need more room.
  auto* bottom = new GridLayout(2);
  bottom->set_padding(Padding::all(dp(8)));
  bottom->set_spacing(dp(8));
  set_size_hint(bottom, 1.0, 0.36);
  root->add_widget(bottom);

  BoxLayout* row = cell(grid, QStringLiteral("RoundedButton: normal, pressed, disabled, coloured"));
  button(row, QStringLiteral("Play"));
  RoundedButton* pressed = button(row, QStringLiteral("Pressed"));
  button(row, QStringLiteral("Disabled"))->setEnabled(false);
  button(row, QStringLiteral("Theme"))->set_bg_color({0.85, 0.45, 0.2, 1});
  g.after_show.push_back([pressed] { hold_pressed(pressed); });

  row = cell(grid, QStringLiteral("ImageButton: normal, hovered, disabled"));
  ImageButton* hovered = nullptr;
  for (int i = 0; i < 3; ++i) {
    auto* ib = new ImageButton;
    ib->set_source(images + (i == 1 ? "/avatar_22.png" : "/avatar_47.png"));
    ib->set_box_size(QSize(static_cast<int>(dp(56)), static_cast<int>(dp(56))));
    set_pos_hint(ib, PosHint().with_center_y(0.5));
    if (i == 2) ib->setEnabled(false);
    if (i == 1) hovered = ib;
    row->add_widget(ib);
  }
  g.after_show.push_back([hovered] { hover(hovered, hovered); });

  row = cell(grid, QStringLiteral("RoundedLabel and HyperlinkLabel"));
  auto* plain = new RoundedLabel(QStringLiteral("Level 3"));
  plain->set_bg_color({0.3, 0.6, 0.9, 1});
  plain->set_corner_radius({12});
  set_pos_hint(plain, PosHint().with_center_y(0.5));
  row->add_widget(plain);
  auto* clear = new RoundedLabel(QStringLiteral("No background, a long text that is cut"));
  clear->set_box_size(QSize(static_cast<int>(dp(130)), static_cast<int>(dp(50))));
  set_pos_hint(clear, PosHint().with_center_y(0.5));
  row->add_widget(clear);
  auto* link = new HyperlinkLabel(QStringLiteral(
      "Visit [ref=https://tarnwick.example/][color=#66b3ff][u]tarnwick.example[/u][/color][/ref]"));
  link->set_font_size(dp(15));
  set_size_hint(link, std::nullopt, 1.0);
  link->set_box_size(QSize(static_cast<int>(dp(180)), 10));
  link->set_valign(VAlign::middle);
  row->add_widget(link);

  row = cell(grid, QStringLiteral("LabeledProgressBar: 30/120, 150/100, max 0"));
  row->set_orientation(Orientation::vertical);
  row->set_spacing(dp(6));
  const std::pair<Number, Number> bars[] = {{30LL, 120LL}, {150LL, 100LL}, {35LL, 0LL}};
  for (const auto& [value, max] : bars) {
    auto* bar = new LabeledProgressBar;
    set_size_hint(bar, 0.6, std::nullopt);
    bar->set_box_size(QSize(10, static_cast<int>(dp(24))));
    bar->set_max(max);
    bar->set_value(value);
    row->add_widget(bar);
  }

  row = cell(grid, QStringLiteral("ColoredSwitch: off, on, disabled; CustomDivider"));
  for (int i = 0; i < 3; ++i) {
    auto* sw = new ColoredSwitch;
    set_size_hint(sw, std::nullopt, std::nullopt);
    sw->set_box_size(QSize(static_cast<int>(dp(64)), static_cast<int>(dp(30))));
    set_pos_hint(sw, PosHint().with_center_y(0.5));
    sw->set_active(i == 1);
    sw->setEnabled(i != 2);
    QObject::connect(sw, &ColoredSwitch::released, sw, [sw] { sw->set_active(!sw->active()); });
    row->add_widget(sw);
  }
  auto* divider = new CustomDivider(CustomDivider::DEFAULT_COLOR, dp(3));
  set_size_hint(divider, 1.0, std::nullopt);
  set_pos_hint(divider, PosHint().with_center_y(0.5));
  row->add_widget(divider);

  row = cell(grid, QStringLiteral("ScalableCheckBox: off, on, disabled, 64 dp, group"));
  for (int i = 0; i < 5; ++i) {
    auto* cb = new ScalableCheckBox;
    const int side = static_cast<int>(dp(i == 3 ? 48 : 28));
    set_size_hint(cb, std::nullopt, std::nullopt);
    cb->set_box_size(QSize(i == 4 ? side * 2 : side, side));
    set_pos_hint(cb, PosHint().with_center_y(0.5));
    cb->set_active(i == 1 || i == 2 || i == 3);
    cb->setEnabled(i != 2);
    row->add_widget(cb);
  }

  row = cell(grid, QStringLiteral("StyledSpinner: closed and open"));
  const QStringList themes = {QStringLiteral("Afternoon"), QStringLiteral("Night"),
                              QStringLiteral("Forest")};
  StyledSpinner* open_spinner = nullptr;
  for (int i = 0; i < 2; ++i) {
    auto* sp = new StyledSpinner(themes[i], themes,
                                 SpinnerStyle{.dropdown_font_size = dp(15),
                                              .dropdown_height = dp(28),
                                              .dropdown_bg_color = {0.2, 0.2, 0.2, 1},
                                              .dropdown_text_color = {1, 1, 1, 1},
                                              .selected_bg_color = {0.3, 0.8, 0.3, 1},
                                              .selected_text_color = {1, 1, 1, 1}});
    sp->set_font_size(dp(16));
    set_size_hint(sp, std::nullopt, std::nullopt);
    sp->set_box_size(QSize(static_cast<int>(dp(130)), static_cast<int>(dp(36))));
    set_pos_hint(sp, PosHint().with_top(1.0));
    row->add_widget(sp);
    if (i == 1) open_spinner = sp;
  }
  g.after_show.push_back([open_spinner] {
    const QPointF at = QRectF(open_spinner->box()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, open_spinner->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, open_spinner->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(open_spinner, &press);
    QCoreApplication::sendEvent(open_spinner, &release);
  });

  row = cell(grid, QStringLiteral("PasswordField: hidden and revealed"));
  row->set_orientation(Orientation::vertical);
  for (int i = 0; i < 2; ++i) {
    auto* pf = new PasswordField(dp(16));
    set_size_hint(pf, 0.8, std::nullopt);
    pf->set_box_size(QSize(10, static_cast<int>(dp(34))));
    pf->password_input()->setText(QStringLiteral("s3cret pass"));
    if (i == 1) pf->toggle_visibility();
    row->add_widget(pf);
  }

  row = cell(grid, QStringLiteral("RobustImage: loaded, fallback, blank"));
  const QString sources[] = {images + "/avatar_22.png", images + "/missing.png",
                             images + "/missing.png"};
  for (int i = 0; i < 3; ++i) {
    auto* img = new RobustImage;
    if (i == 1) img->set_fallback_source(images + "/avatar_47.png");
    img->set_source(sources[i]);
    row->add_widget(img);
  }

  row = cell(bottom, QStringLiteral("CustomTabbedPanel"));
  auto* tabs = new CustomTabbedPanel(
      {QStringLiteral("Stats"), QStringLiteral("Board"), QStringLiteral("Feedback")}, dp(15));
  auto* stats = new RoundedLabel(QStringLiteral("Rounds won: 12"));
  stats->set_color({0.1, 0.1, 0.1, 1});
  set_size_hint(stats, 1.0, 1.0);
  tabs->set_tab_content(0, stats);
  tabs->set_content_background_color({0.3, 0.6, 0.9, 0.4});
  row->add_widget(tabs);

  row = cell(bottom, QStringLiteral("AvatarPicker (popup over this cell)"));
  auto* host = new FloatLayout;
  row->add_widget(host);
  auto* picker = new AvatarPicker(
      {.start_path = images, .title = {}, .language = QStringLiteral("ENG"), .font_size = dp(13)});
  picker->set_title_size(dp(14));
  g.after_show.push_back([picker, host, images] {
    picker->open(host);
    picker->fc()->select_path(images + "/cat.png");
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption shot(QStringLiteral("screenshot"),
                          QStringLiteral("Render the gallery offscreen into FILE and exit."),
                          QStringLiteral("FILE"));
  parser.addOption(shot);
  parser.process(app);

  QTemporaryDir images;
  if (!images.isValid()) {
    std::fprintf(stderr, "widgetry-gallery: cannot create a folder for its images\n");
    return 1;
  }
  gallery::write_sample_images(images.path());
  add_resource_path(images.path());

  Gallery g;
  build(g, images.path());
  g.window.show();
  for (auto& step : g.after_show) step();

  if (!parser.isSet(shot)) return app.exec();

  // Lets deferred looks, background loads and the picker's pixel line settle, then renders.
  const QString file = parser.value(shot);
  int code = 0;
  QTimer::singleShot(400, &app, [&] {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    if (!g.window.grab().save(file, "PNG")) {
      std::fprintf(stderr, "widgetry-gallery: cannot write %s\n", qPrintable(file));
      code = 1;
    }
    app.quit();
  });
  app.exec();
  return code;
}

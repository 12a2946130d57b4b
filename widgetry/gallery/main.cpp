// widgetry-gallery: every widget of the library in its states (enabled, disabled, hovered,
// pressed, checked), drawn with the program's generated assets and its interface font, on one
// window. With --screenshot FILE it renders the window offscreen, saves it as PNG and exits.

#include <packages/asset_path/asset_path.h>
#include <widgetry/avatar_picker.h>
#include <widgetry/box_layout.h>
#include <widgetry/colored_switch.h>
#include <widgetry/custom_divider.h>
#include <widgetry/custom_tabbed_panel.h>
#include <widgetry/float_layout.h>
#include <widgetry/font_family.h>
#include <widgetry/grid_layout.h>
#include <widgetry/hyperlink_label.h>
#include <widgetry/image.h>
#include <widgetry/image_button.h>
#include <widgetry/labeled_progress_bar.h>
#include <widgetry/metrics.h>
#include <widgetry/password_field.h>
#include <widgetry/robust_image.h>
#include <widgetry/rounded_button.h>
#include <widgetry/rounded_label.h>
#include <widgetry/scalable_check_box.h>
#include <widgetry/styled_spinner.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QMouseEvent>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace {

using namespace widgetry;

constexpr Rgba PANEL_BG{0.16, 0.18, 0.22, 1};

// Holds a button down, as a touch that has not been lifted yet.
void hold_pressed(QWidget* w) {
  // Subtracting pos() moves the centre of the box into the widget's own coordinates, which mouse
  // events use.
  const QPointF at = QRectF(box_geometry_of(w)).center() - QPointF(w->pos());
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent() delivers at once, so the event may live on the stack. No release follows, which is
  // what keeps the button down.
  QCoreApplication::sendEvent(w, &press);
}

// Feeds the behaviour a global position at the widget's centre, without moving the real pointer.
// `b` and `w` are expected to be the same object, seen through its two base types.
void hover(HoverBehavior* b, QWidget* w) {
  b->on_mouse_pos(QPointF(w->mapToGlobal(QRectF(w->rect()).center())));
}

// A thin outline around its one child, so that a sample that shows nothing still shows its place.
class Outlined : public BoxLayout {
 public:
  Outlined() : BoxLayout(Orientation::horizontal) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(QColor(120, 130, 150), 1, Qt::DashLine));
    // Moved in by half a pixel so that the 1-pixel pen stays inside the box instead of straddling
    // its edge: an 80x80 box at the origin is outlined from 0.5 to 79.5.
    p.drawRect(QRectF(box()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

// Truncates instead of rounding: a scaled value of 27.5 gives 27 pixels.
int px(double dp_value) { return static_cast<int>(dp(dp_value)); }

// One titled cell of the gallery; `row` holds the samples side by side.
BoxLayout* cell(GridLayout* grid, const QString& title) {
  auto* box = new BoxLayout(Orientation::vertical);
  box->set_spacing(dp(4));
  box->set_padding(Padding::all(dp(6)));
  auto* caption = new RoundedLabel(title);
  caption->set_font_size(dp(13));
  caption->set_halign(HAlign::left);
  caption->set_padding(dp(4), 0);
  caption->set_bg_color({0.25, 0.28, 0.34, 1});
  caption->set_corner_radius({6});
  // The width follows the cell through the hint, while the height has none and comes from
  // set_box_size(); the width of 10 there is just a starting value.
  set_size_hint(caption, 1.0, std::nullopt);
  caption->set_box_size(QSize(10, px(22)));
  box->add_widget(caption);
  auto* row = new BoxLayout(Orientation::horizontal);
  row->set_spacing(dp(14));
  row->set_padding(Padding{dp(4), dp(8), dp(4), dp(8)});
  box->add_widget(row);
  grid->add_widget(box);
  // The row is already in the grid when the caller gets it, so samples are added to it afterwards.
  // Callers that stack their samples turn it vertical first.
  return row;
}

// A fixed-size sample, centred across the row.
template <class W>
W* fixed(BoxLayout* row, W* w, double width_dp, double height_dp) {
  // With both hints cleared, the size set on the next line decides. Returning `w` with its own
  // type lets callers go on setting it up in the same expression.
  set_size_hint(w, std::nullopt, std::nullopt);
  w->set_box_size(QSize(px(width_dp), px(height_dp)));
  set_pos_hint(w, PosHint().with_center_y(0.5));
  row->add_widget(w);
  return w;
}

RoundedButton* button(BoxLayout* row, const QString& text) {
  auto* b = new RoundedButton(text);
  b->set_font_size(dp(15));
  return fixed(row, b, 84, 44);
}

struct Assets {
  QString avatars;
  QString images;
};

// The window and the steps that must wait until it is shown. The steps hold plain pointers to
// widgets in the window, so they must run while it exists; main() runs each of them once, right
// after show().
struct Gallery {
  FloatLayout window;
  std::vector<std::function<void()>> after_show;
};

void buttons_and_labels(Gallery& g, GridLayout* grid, const Assets& a) {
  BoxLayout* row =
      cell(grid, QStringLiteral("RoundedButton: normal, held down, disabled, own colour"));
  button(row, QStringLiteral("Play"));
  RoundedButton* pressed = button(row, QStringLiteral("Held"));
  button(row, QStringLiteral("Disabled"))->setEnabled(false);
  button(row, QStringLiteral("Colour"))->set_bg_color({0.85, 0.45, 0.2, 1});
  // Put off until after show(), because hold_pressed() takes its point from the geometry the
  // layouts have given the button by then.
  g.after_show.push_back([pressed] { hold_pressed(pressed); });

  row = cell(grid, QStringLiteral("ImageButton: normal, pointer over it, disabled"));
  ImageButton* hovered = nullptr;
  // The index picks the state: 0 is left as it is, 1 gets another picture and is remembered for
  // the hover step, 2 is disabled.
  for (int i = 0; i < 3; ++i) {
    auto* ib = fixed(row, new ImageButton, 64, 64);
    ib->set_source(a.avatars + (i == 1 ? "/avatar_22.png" : "/avatar_47.png"));
    if (i == 2) ib->setEnabled(false);
    if (i == 1) hovered = ib;
  }
  // Passed twice, once as the hover behaviour and once as the widget. The loop above has set it at
  // index 1, so it is not null here.
  g.after_show.push_back([hovered] { hover(hovered, hovered); });

  row = cell(grid, QStringLiteral("RoundedLabel: filled; unfilled, a long text cut short"));
  auto* filled = fixed(row, new RoundedLabel(QStringLiteral("Level 3 · 三级")), 160, 44);
  filled->set_bg_color({0.3, 0.6, 0.9, 1});
  filled->set_corner_radius({12});
  fixed(row, new RoundedLabel(QStringLiteral("No fill, and a text too long to fit")), 170, 44);

  row = cell(grid, QStringLiteral("HyperlinkLabel: a link; Label: markup, bold and colour"));
  auto* link = fixed(row,
                     new HyperlinkLabel(QStringLiteral(
                         "[ref=https://tarnwick.example/][color=#66b3ff][u]tarnwick.example[/u]"
                         "[/color][/ref]")),
                     150, 44);
  link->set_font_size(dp(15));
  auto* marked = fixed(row, new Label, 200, 44);
  marked->set_markup(true);
  marked->set_font_size(dp(15));
  marked->set_text(QStringLiteral("[b]Bold[/b], [color=#ffcc33]gold[/color] and 中文"));
}

void bars_switches_boxes(GridLayout* grid) {
  BoxLayout* row =
      cell(grid, QStringLiteral("LabeledProgressBar: 30 of 120; 150 of 100, past its end; max 0"));
  // Stacks the bars one above another, since each takes its width from the row.
  row->set_orientation(Orientation::vertical);
  row->set_spacing(dp(8));
  // Pairs of value and max. 30 of 120 is a quarter; 150 of 100 is one and a half, which at the
  // width hint of 0.6 comes to 0.9 of the row; a max of 0 gives no ratio at all.
  const std::pair<Number, Number> bars[] = {{30LL, 120LL}, {150LL, 100LL}, {35LL, 0LL}};
  for (const auto& [value, max] : bars) {
    auto* bar = new LabeledProgressBar;
    // 150 of 100 draws half again as wide as the bar: room for it inside the cell.
    set_size_hint(bar, 0.6, std::nullopt);
    bar->set_box_size(QSize(10, px(24)));
    bar->set_max(max);
    bar->set_value(value);
    row->add_widget(bar);
  }

  row = cell(grid, QStringLiteral("ColoredSwitch: off, on, disabled"));
  for (int i = 0; i < 3; ++i) {
    auto* sw = fixed(row, new ColoredSwitch, 64, 30);
    sw->set_active(i == 1);
    sw->setEnabled(i != 2);
    // The gallery flips the switch itself when it is released. Naming `sw` as the context object
    // as well ends the connection together with the switch.
    QObject::connect(sw, &ColoredSwitch::released, sw, [sw] { sw->set_active(!sw->active()); });
  }

  row = cell(grid, QStringLiteral("CustomDivider: default red, 2 px; blue, 4 dp"));
  row->set_orientation(Orientation::vertical);
  row->set_spacing(dp(18));
  // Both elements must have the same pair type for the braced list to compile. The first height is
  // in raw pixels and does not scale, the second goes through dp().
  for (const auto& [colour, height] :
       {std::pair{CustomDivider::DEFAULT_COLOR, 2.0}, std::pair{Rgba{0.3, 0.6, 0.9, 1}, dp(4)}}) {
    auto* divider = new CustomDivider(colour, height);
    set_size_hint(divider, 1.0, std::nullopt);
    row->add_widget(divider);
  }

  row = cell(grid, QStringLiteral("ScalableCheckBox: off, on, disabled on, 48 dp, wide box"));
  for (int i = 0; i < 5; ++i) {
    // Index 3 is the large box, 48 by 48; index 4 doubles only the width, 56 by 28, to show how
    // the mark sits in a box that is not square.
    const double side = i == 3 ? 48 : 28;
    auto* cb = fixed(row, new ScalableCheckBox, i == 4 ? side * 2 : side, side);
    // Index 2 is both on and disabled; index 0 and the wide box stay off.
    cb->set_active(i == 1 || i == 2 || i == 3);
    cb->setEnabled(i != 2);
  }
}

void choosers_and_images(Gallery& g, GridLayout* grid, const Assets& a) {
  BoxLayout* row = cell(grid, QStringLiteral("StyledSpinner: closed; open with its choices"));
  const QStringList themes = {QStringLiteral("Afternoon"), QStringLiteral("Night"),
                              QStringLiteral("Forest")};
  StyledSpinner* open_spinner = nullptr;
  for (int i = 0; i < 2; ++i) {
    // Both spinners offer the same three themes; the index also picks the current one, so the
    // closed one shows the first and the open one the second.
    auto* sp = new StyledSpinner(themes[i], themes,
                                 SpinnerStyle{.dropdown_font_size = dp(14),
                                              .dropdown_height = dp(26),
                                              .dropdown_bg_color = {0.2, 0.2, 0.2, 1},
                                              .dropdown_text_color = {1, 1, 1, 1},
                                              .selected_bg_color = {0.3, 0.8, 0.3, 1},
                                              .selected_text_color = {1, 1, 1, 1}});
    sp->set_font_size(dp(15));
    set_size_hint(sp, std::nullopt, std::nullopt);
    sp->set_box_size(QSize(px(120), px(32)));
    // Held at the top of the row instead of centred, which leaves room under the spinner for its
    // open list.
    set_pos_hint(sp, PosHint().with_top(1.0));
    row->add_widget(sp);
    if (i == 1) open_spinner = sp;
  }
  // Opens the second spinner as a user would, with a full click sent after show(), so that the
  // list opens against a window that is on screen.
  g.after_show.push_back([open_spinner] {
    const QPointF at = QRectF(open_spinner->box()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, open_spinner->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The buttons argument is NoButton because it tells what is still held after the event, and
    // the left button has just been lifted.
    QMouseEvent release(QEvent::MouseButtonRelease, at, open_spinner->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(open_spinner, &press);
    QCoreApplication::sendEvent(open_spinner, &release);
  });

  row = cell(grid, QStringLiteral("PasswordField: hidden, closed eye; shown, open eye"));
  row->set_orientation(Orientation::vertical);
  row->set_spacing(dp(10));
  for (int i = 0; i < 2; ++i) {
    auto* pf = new PasswordField(dp(15));
    set_size_hint(pf, 0.8, std::nullopt);
    pf->set_box_size(QSize(10, px(34)));
    pf->password_input()->setText(QStringLiteral("s3cret pass"));
    // One toggle takes the second field from its hidden start to shown; calling it again would
    // hide the text.
    if (i == 1) pf->toggle_visibility();
    row->add_widget(pf);
  }

  row = cell(grid, QStringLiteral("RobustImage: loaded; missing, fallback; missing, blank"));
  // One source for each case, by index: a file that loads, a missing one that gets a fallback, and
  // a missing one without. The last draws nothing, so only its dashed outline shows the place.
  const QString sources[] = {a.avatars + "/avatar_22.png", a.avatars + "/missing.png",
                             a.avatars + "/missing.png"};
  for (int i = 0; i < 3; ++i) {
    auto* frame = fixed(row, new Outlined, 80, 80);
    auto* img = new RobustImage;
    // Set before the source, so the fallback is already known when loading that source fails.
    if (i == 1) img->set_fallback_source(a.avatars + "/avatar_47.png");
    img->set_source(sources[i]);
    frame->add_widget(img);
  }

  row = cell(grid, QStringLiteral("Image: animations icon.zip, level_up.zip, title_up.zip"));
  for (const char* name : {"icon.zip", "level_up.zip", "title_up.zip"}) {
    auto* img = fixed(row, new Image, 80, 80);
    img->set_source(a.images + "/" + name);
  }
}

void panel_and_picker(Gallery& g, GridLayout* bottom, const Assets& a) {
  BoxLayout* row = cell(bottom, QStringLiteral("CustomTabbedPanel: Stats chosen, with content"));
  auto* tabs = new CustomTabbedPanel(
      {QStringLiteral("Stats"), QStringLiteral("Board"), QStringLiteral("Feedback")}, dp(15));
  auto* stats = new RoundedLabel(QStringLiteral("Rounds won: 12"));
  stats->set_color({0.1, 0.1, 0.1, 1});
  set_size_hint(stats, 1.0, 1.0);
  // Only the first tab, index 0, gets content; the other two show just their headers.
  tabs->set_tab_content(0, stats);
  tabs->set_content_background_color({0.3, 0.6, 0.9, 0.4});
  row->add_widget(tabs);

  row = cell(bottom, QStringLiteral("AvatarPicker, open over this cell: avatar_22.png selected"));
  // An empty area that only marks where the picker is to open; the picker itself is not added to
  // any layout here.
  auto* host = new FloatLayout;
  row->add_widget(host);
  auto* picker = new AvatarPicker({.start_path = a.avatars,
                                   .title = {},
                                   .language = QStringLiteral("ENG"),
                                   .font_size = dp(12)});
  picker->set_title_size(dp(13));
  // Captures the paths by value, so the step does not depend on the caller's Assets. The picker is
  // opened first and the file selected after that.
  g.after_show.push_back([picker, host, a] {
    picker->open(host);
    picker->fc()->select_path(a.avatars + "/avatar_22.png");
  });
}

void build(Gallery& g, const Assets& a) {
  g.window.setWindowTitle(QStringLiteral("widgetry gallery"));
  g.window.resize(1280, 1200);
  QPalette pal = g.window.palette();
  pal.setColor(QPalette::Window, to_qcolor(PANEL_BG));
  g.window.setPalette(pal);
  // Makes Qt fill the window with the palette's Window colour, set just above, before anything
  // else is painted.
  g.window.setAutoFillBackground(true);

  auto* root = new BoxLayout(Orientation::vertical);
  g.window.add_widget(root);
  // Three columns for the twelve cells that the first three builder functions add, four each,
  // which makes four rows.
  auto* grid = new GridLayout(3);
  grid->set_padding(Padding::all(dp(8)));
  grid->set_spacing(dp(8));
  // This height hint and the 0.34 of the bottom grid add up to 1, so a change to one needs the
  // opposite change to the other.
  set_size_hint(grid, 1.0, 0.66);
  root->add_widget(grid);
  // The bottom row: the tabbed panel and the avatar picker, which need more room.
  auto* bottom = new GridLayout(2);
  bottom->set_padding(Padding::all(dp(8)));
  bottom->set_spacing(dp(8));
  set_size_hint(bottom, 1.0, 0.34);
  root->add_widget(bottom);

  // Cells land in the grids in the order they are added, so the order of these calls is the order
  // on screen.
  buttons_and_labels(g, grid, a);
  bars_switches_boxes(grid);
  choosers_and_images(g, grid, a);
  panel_and_picker(g, bottom, a);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before everything else, as registering fonts and creating widgets both need the
  // application object.
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption shot(QStringLiteral("screenshot"),
                          QStringLiteral("Render the gallery offscreen into FILE and exit."),
                          QStringLiteral("FILE"));
  parser.addOption(shot);
  // Handles --help and unknown options by itself and ends the program in those cases.
  parser.process(app);

  // The program's own assets and font, found as the program finds them.
  Assets assets;
  try {
    asset_path::init_resources();
    // The regular file stands first, so its family becomes the default; the bold file is
    // registered as well.
    const QString family = install_default_font(
        {QString::fromStdString(asset_path::must_find("fonts/NotoSansSC-Regular.ttf")),
         QString::fromStdString(asset_path::must_find("fonts/NotoSansSC-Bold.ttf"))});
    // install_default_font() reports failure with an empty text, not an exception, so it is turned
    // into one here.
    if (family.isEmpty()) throw asset_path::AssetMissing("the interface font does not load");
    assets.avatars = QString::fromStdString(asset_path::join("avatars").string());
    assets.images = QString::fromStdString(asset_path::join("images").string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "widgetry-gallery: %s (build the assets, or set TARNWICK_ASSET_DIR)\n",
                 e.what());
    return 1;
  }

  // Declared after the application, and so destroyed before it, as Qt requires of widgets.
  Gallery g;
  build(g, assets);
  g.window.show();
  for (auto& step : g.after_show) step();

  if (!parser.isSet(shot)) return app.exec();

  // Lets deferred looks, background loads and the picker's pixel line settle, then renders.
  const QString file = parser.value(shot);
  int code = 0;
  // The references to locals hold because app.exec() below does not return until this step calls
  // quit().
  QTimer::singleShot(400, &app, [&] {
    // Waits for the pool's background work to end; the next line then delivers the events it has
    // queued for this thread. Without both, pictures still loading could be absent from the image.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    if (!g.window.grab().save(file, "PNG")) {
      std::fprintf(stderr, "widgetry-gallery: cannot write %s\n", qPrintable(file));
      code = 1;
    }
    // Reached after a failed save too, so the program ends either way and `code` carries the
    // result.
    app.quit();
  });
  app.exec();
  // The result of the event loop is not used; 1 means the image could not be written.
  return code;
}

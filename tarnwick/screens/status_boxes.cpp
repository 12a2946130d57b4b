/*
 * Builds the three narrow status columns of the top bar: called suit, trump suit and score. Each
 * is a vertical box with a translated caption above its value, which is a picture for the first
 * two and a text label for the score. Nothing is returned: build_table takes the boxes from `w`
 * and adds them to the bar, so this has to run before it reads them.
 */
#include <tarnwick/screens/table_builders.h>

namespace tarnwick::screens {

namespace {

// The three boxes share one width hint of 0.06, so together they ask for 0.18 of the bar.
widgetry::BoxLayout* status_box(const char* name, const ScreenContext& ctx) {
  auto* box = named(new widgetry::BoxLayout(widgetry::Orientation::vertical), name);
  widgetry::set_size_hint(box, 0.06, 1.0);
  box->set_spacing(ctx.gap());
  return box;
}

// The text is looked up once, at building. build_table lists the three captions among the
// translatable widgets for both kinds of table.
widgetry::RoundedLabel* caption(const char* name, const char* text_key, const ScreenContext& ctx) {
  auto* label = named(new widgetry::RoundedLabel(qtext(ctx.text(text_key))), name);
  label->set_font_size(table::table_sizes().font_size);
  widgetry::set_size_hint(label, 1.0, 0.5);
  label->set_color(ctx.bn_text_color);
  label->set_bg_color(ctx.button_color);
  // The caption has no text width of its own, so it is never cut short; it shrinks to fit.
  label->set_shorten(false);
  label->set_fit_width(true);
  return label;
}

widgetry::Image* suit_image(const char* name, const ScreenContext& ctx) {
  auto* image = named(new widgetry::Image(), name);
  // Starts with the context's empty picture, so no suit shows until another source is set.
  image->set_source(qtext(ctx.empty_image));
  widgetry::set_size_hint(image, 1.0, 0.5);
  image->set_fit_mode(widgetry::FitMode::contain);
  widgetry::set_pos_hint(image, widgetry::CENTERED);
  return image;
}

}  // namespace

void build_status_boxes(table::TableWidgets& w, const ScreenContext& ctx) {
  w.called_box = status_box("called_box", ctx);
  w.called_label = caption("called_label", "call_label_text", ctx);
  w.called_img = suit_image("called_img", ctx);
  w.called_box->add_widget(w.called_label);
  w.called_box->add_widget(w.called_img);

  w.trump_box = status_box("trump_box", ctx);
  w.trump_label = caption("trump_label", "trump_label_text", ctx);
  w.trump_img = suit_image("trump_img", ctx);
  w.trump_box->add_widget(w.trump_label);
  w.trump_box->add_widget(w.trump_img);

  w.score_box = status_box("score_box", ctx);
  w.score_label = caption("score_label", "score_label_text", ctx);
  // The score's value is a plain label in the window's text colour, unlike the caption above it,
  // which has the button colours. It starts without text and takes the lower half, as the suit
  // pictures do.
  w.score_label_2 = named(new widgetry::Label(), "score_label_2");
  w.score_label_2->set_font_size(table::table_sizes().font_size);
  widgetry::set_size_hint(w.score_label_2, 1.0, 0.5);
  widgetry::set_pos_hint(w.score_label_2, widgetry::CENTERED);
  w.score_label_2->set_color(ctx.window_text_color);
  w.score_label_2->set_halign(widgetry::HAlign::center);
  w.score_label_2->set_valign(widgetry::VAlign::middle);
  w.score_box->add_widget(w.score_label);
  w.score_box->add_widget(w.score_label_2);
}

}  // namespace tarnwick::screens

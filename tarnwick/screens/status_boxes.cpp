#include <tarnwick/screens/table_builders.h>

namespace tarnwick::screens {

namespace {

widgetry::BoxLayout* status_box(const char* name, const ScreenContext& ctx) {
  auto* box = named(new widgetry::BoxLayout(widgetry::Orientation::vertical), name);
  widgetry::set_size_hint(box, 0.06, 1.0);
  box->set_spacing(ctx.gap());
  return box;
}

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
  image->set_source(qtext(ctx.empty_image));
  widgetry::set_size_hint(image, 1.0, 0.5);
  image->set_fit_mode(widgetry::FitMode::contain);
  widgetry::set_pos_hint(image, widgetry::CENTERED);
  return image;
}

}  // namespace

void build_status_boxes(table::GameScreen& root, const ScreenContext& ctx) {
  root.called_box = status_box("called_box", ctx);
  root.called_label = caption("called_label", "call_label_text", ctx);
  root.called_img = suit_image("called_img", ctx);
  root.called_box->add_widget(root.called_label);
  root.called_box->add_widget(root.called_img);

  root.trump_box = status_box("trump_box", ctx);
  root.trump_label = caption("trump_label", "trump_label_text", ctx);
  root.trump_img = suit_image("trump_img", ctx);
  root.trump_box->add_widget(root.trump_label);
  root.trump_box->add_widget(root.trump_img);

  root.score_box = status_box("score_box", ctx);
  root.score_label = caption("score_label", "score_label_text", ctx);
  root.score_label_2 = named(new widgetry::Label(), "score_label_2");
  root.score_label_2->set_font_size(table::table_sizes().font_size);
  widgetry::set_size_hint(root.score_label_2, 1.0, 0.5);
  widgetry::set_pos_hint(root.score_label_2, widgetry::CENTERED);
  root.score_label_2->set_color(ctx.window_text_color);
  root.score_label_2->set_halign(widgetry::HAlign::center);
  root.score_label_2->set_valign(widgetry::VAlign::middle);
  root.score_box->add_widget(root.score_label);
  root.score_box->add_widget(root.score_label_2);
}

}  // namespace tarnwick::screens

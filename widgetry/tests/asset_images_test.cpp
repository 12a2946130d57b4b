#include <packages/asset_path/asset_path.h>
#include <testsupport/gui_app.h>
#include <widgetry/password_field.h>

#include <gtest/gtest.h>

namespace {

// Outside the gallery, the password field names its eye pictures by their relative paths; once
// the load has registered the asset folder both resolve to the generated pictures.
TEST(AssetImages, ThePasswordFieldShowsBothEyes) {
  testsupport::gui_app();
  asset_path::set_base(TARNWICK_ASSET_OUT);
  asset_path::init_resources();

  widgetry::PasswordField field;
  EXPECT_FALSE(field.toggle_btn()->image().isNull()) << "closed eye";
  field.toggle_visibility();
  EXPECT_FALSE(field.toggle_btn()->image().isNull()) << "open eye";
  asset_path::set_base({});
}

}  // namespace

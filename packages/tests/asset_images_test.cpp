#include <packages/asset_path/asset_path.h>
#include <widgetry/password_field.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Outside the gallery, the password field names its eye pictures by their relative paths; once
// the load has registered the asset folder both resolve to the generated pictures.
TEST(AssetImages, ThePasswordFieldShowsBothEyes) {
  int argc = 1;
  char name[] = "asset_images_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  asset_path::set_base(TARNWICK_ASSET_OUT);
  asset_path::init_resources();

  widgetry::PasswordField field;
  EXPECT_FALSE(field.toggle_btn()->image().isNull()) << "closed eye";
  field.toggle_visibility();
  EXPECT_FALSE(field.toggle_btn()->image().isNull()) << "open eye";
  asset_path::set_base({});
}

}  // namespace

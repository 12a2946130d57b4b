/*
 * Compares the built multipart body byte for byte with the expected text, using the boundary
 * announced in the content type.
 */
#include <services/backendlink/multipart_form.h>

#include <gtest/gtest.h>

namespace backendlink {
namespace {

TEST(MultipartForm, OneFilePartBetweenBoundaries) {
  // The length 8 is given because the content holds a zero byte; without it the string would end
  // there and lose the last character.
  const MultipartFile file{"avatar", "avatar.png", "image/png", std::string("\x89PNG\r\n\0x", 8)};
  const MultipartBody form = build_multipart(file);
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(form.content_type.rfind(prefix, 0), 0u);
  const std::string boundary = form.content_type.substr(prefix.size());
  EXPECT_EQ(form.body, "--" + boundary +
                           "\r\nContent-Disposition: form-data; name=\"avatar\"; "
                           "filename=\"avatar.png\"\r\nContent-Type: image/png\r\n\r\n" +
                           file.content + "\r\n--" + boundary + "--\r\n");
  EXPECT_NE(build_multipart(file).content_type, form.content_type);  // a fresh boundary each time
}

}  // namespace
}  // namespace backendlink

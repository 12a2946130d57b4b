// The widget library's web pictures through the program's HTTP layer, against the fake server.
#include <tarnwick/shell/http_image_loader.h>
#include <testsupport/fakeserver/fake_game_server.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using testsupport::ScriptedReply;

TEST(HttpImageLoader, FetchesPicturesThroughTheHttpLayerAndItsRules) {
  testsupport::FakeGameServer server;
  // This second server is the target of the redirect below; its request count tells whether the
  // loader followed it.
  testsupport::FakeGameServer other;
  ASSERT_NE(server.start(), 0);
  ASSERT_NE(other.start(), 0);
  auto http = std::make_shared<services::http::HttpClient>();
  const auto load = tarnwick::shell::http_image_loader(http);
  const auto url = [&](const std::string& path) {
    return QString::fromStdString(server.base_url() + path);
  };

  server.script("GET", "/media/a.png", ScriptedReply::text(200, "PNG-bytes", "image/png"));
  EXPECT_EQ(load(url("/media/a.png")), QByteArray("PNG-bytes"));
  // A picture request must carry no sign-in credentials.
  EXPECT_EQ(server.last_request_to("/media/a.png")->header("Authorization"), "");

  struct Case {
    const char* path;
    ScriptedReply reply;
  };
  // Three replies that must give no picture: an error status, a body one byte over
  // IMAGE_MAX_BYTES, and a redirect that leads to another server.
  const Case refused[] = {
      {"/media/missing.png", ScriptedReply::text(404, "no")},
      {"/media/huge.png",
       ScriptedReply::text(200, std::string(tarnwick::shell::IMAGE_MAX_BYTES + 1, 'x'))},
      {"/media/moved.png", ScriptedReply::redirect(302, other.base_url() + "/a.png")},
  };
  for (const auto& c : refused) {
    server.script("GET", c.path, c.reply);
    EXPECT_FALSE(load(url(c.path))) << c.path;
  }
  EXPECT_EQ(other.request_count(), 0u);
  EXPECT_FALSE(load(QStringLiteral("http://pictures.example/a.png"))) << "plain http off loopback";

  // This test holds the client's only other share, so the loader must not own one itself: after
  // the reset it has to notice that the client is gone and give no picture, although the same
  // address worked at the start.
  http.reset();
  EXPECT_FALSE(load(url("/media/a.png"))) << "the HTTP layer has gone";
}

}  // namespace

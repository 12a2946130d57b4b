/*
 * Checks the URL rules as tables of plain strings, with no network involved. One table covers
 * which hosts count as loopback and which URLs may be sent, the other which redirect targets stay
 * on the origin. Many rows are lookalikes, where a permitted host appears in the text but is not
 * the host the URL names.
 */
#include <services/http/http_client.h>
#include <services/http/url_policy.h>

#include <gtest/gtest.h>

namespace services::http {
namespace {

struct UrlCase {
  const char* url;
  bool loopback;
  bool allowed;
};

TEST(UrlPolicy, LoopbackAndAllowedUrls) {
  const UrlCase cases[] = {
      {"http://127.0.0.1:8000/api", true, true},
      {"http://127.4.5.6/", true, true},
      {"http://[::1]:9000/x", true, true},
      {"http://localhost/", true, true},
      {"http://LocalHost:80/", true, true},
      {"https://127.0.0.1/", true, true},
      {"https://tarnwick.example/api", false, true},
      {"http://tarnwick.example/api", false, false},
      {"http://10.0.0.1/", false, false},
      {"http://127.0.0.1.evil.example/", false, false},
      {"http://localhost.evil.example/", false, false},
      {"http://127.0.0.1:80@evil.example/", false, false},
      {"ftp://127.0.0.1/", true, false},
      {"file:///etc/passwd", false, false},
      {"not a url", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_loopback_url(c.url), c.loopback) << c.url;
    // An empty refusal means allowed, so the wording of the reasons is not pinned down here.
    EXPECT_EQ(url_refusal(c.url).empty(), c.allowed) << c.url;
  }
}

TEST(UrlPolicy, RedirectsStayOnTheOrigin) {
  struct Case {
    const char* from;
    const char* to;
    bool same;
  };
  const Case cases[] = {
      {"https://tarnwick.example/api/login/", "https://tarnwick.example/api/v2/login/", true},
      {"https://tarnwick.example/api/login/", "/api/elsewhere/", true},
      {"https://tarnwick.example/api/login/", "https://TARNWICK.example:443/x", true},
      {"http://127.0.0.1:8000/a", "http://127.0.0.1:8000/b", true},
      {"http://127.0.0.1/a", "http://127.0.0.1:80/b", true},
      {"http://127.0.0.1:8000/a", "http://127.0.0.1:8001/b", false},
      {"http://127.0.0.1:8000/a", "http://localhost:8000/b", false},
      {"https://tarnwick.example/a", "http://tarnwick.example/a", false},
      {"https://tarnwick.example/a", "https://tarnwick.example.evil.example/a", false},
      {"https://tarnwick.example/a", "https://evil.example/a", false},
      {"https://tarnwick.example/a", "//evil.example/a", false},
      {"https://tarnwick.example/a", "https://tarnwick.example@evil.example/a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(same_origin(c.from, c.to), c.same) << c.from << " " << c.to;
}

}  // namespace
}  // namespace services::http

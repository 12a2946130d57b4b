/*
 * Builds and checks compact HS256 tokens. make_jwt encodes a fixed header and the claims, signs
 * the joined text and appends the signature; verify_jwt recomputes that signature over the
 * received text before it decodes the payload. Both use the same hs256 and base64url helpers, so a
 * token verifies only with the secret that signed it.
 */
#include <testsupport/fakeserver/fake_jwt.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <nlohmann/json.hpp>

namespace testsupport {

namespace {

constexpr auto URL_FLAGS = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray bytes_of(std::string_view s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Qt's own HMAC: the fake server's threads then hold no OpenSSL state that could outlive them.
std::string hs256(std::string_view data, std::string_view secret) {
  return QMessageAuthenticationCode::hash(bytes_of(data), bytes_of(secret),
                                          QCryptographicHash::Sha256)
      .toStdString();
}

bool same_bytes(std::string_view a, std::string_view b) {
  // A length mismatch may return early: verify_jwt expects 43 characters for every token, the
  // unpadded base64url form of 32 digest bytes.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;  // no early exit: the time does not tell where they differ
  for (std::size_t i = 0; i < a.size(); ++i) {
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

}  // namespace

std::string base64url_encode(std::string_view bytes) {
  return bytes_of(bytes).toBase64(URL_FLAGS).toStdString();
}

std::optional<std::string> base64url_decode(std::string_view text) {
  // Without the abort flag Qt skips characters outside the alphabet, so malformed text would still
  // decode to something.
  const auto result = QByteArray::fromBase64Encoding(
      bytes_of(text), URL_FLAGS | QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return std::nullopt;
  return result.decoded.toStdString();
}

std::string make_jwt(const nlohmann::ordered_json& claims, std::string_view secret) {
  const std::string signing_input =
      base64url_encode(R"({"alg":"HS256","typ":"JWT"})") + "." + base64url_encode(claims.dump());
  return signing_input + "." + base64url_encode(hs256(signing_input, secret));
}

// For "a.b.c", first is 1 and last is 3: the signature covers "a.b" and the payload is "b". The
// header is never decoded, so the algorithm it names has no influence.
std::optional<nlohmann::ordered_json> verify_jwt(std::string_view token, std::string_view secret) {
  const std::size_t first = token.find('.');
  const std::size_t last = token.rfind('.');
  if (first == std::string_view::npos || first == last) return std::nullopt;
  const std::string expected = base64url_encode(hs256(token.substr(0, last), secret));
  const std::string_view given = token.substr(last + 1);
  if (!same_bytes(given, expected)) return std::nullopt;
  const auto payload = base64url_decode(token.substr(first + 1, last - first - 1));
  if (!payload) return std::nullopt;
  auto claims = nlohmann::ordered_json::parse(*payload, nullptr, false);
  if (!claims.is_object()) return std::nullopt;
  return claims;
}

}  // namespace testsupport

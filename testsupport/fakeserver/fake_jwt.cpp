#include <testsupport/fakeserver/fake_jwt.h>

#include <QByteArray>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace testsupport {

namespace {

constexpr auto URL_FLAGS = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

std::string hs256(std::string_view data, std::string_view secret) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &length);
  return std::string(reinterpret_cast<const char*>(mac), length);
}

}  // namespace

std::string base64url_encode(std::string_view bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))
      .toBase64(URL_FLAGS)
      .toStdString();
}

std::optional<std::string> base64url_decode(std::string_view text) {
  const auto result =
      QByteArray::fromBase64Encoding(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                     URL_FLAGS | QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return std::nullopt;
  return result.decoded.toStdString();
}

std::string make_jwt(const nlohmann::ordered_json& claims, std::string_view secret) {
  const std::string signing_input =
      base64url_encode(R"({"alg":"HS256","typ":"JWT"})") + "." + base64url_encode(claims.dump());
  return signing_input + "." + base64url_encode(hs256(signing_input, secret));
}

std::optional<nlohmann::ordered_json> verify_jwt(std::string_view token, std::string_view secret) {
  const std::size_t first = token.find('.');
  const std::size_t last = token.rfind('.');
  if (first == std::string_view::npos || first == last) return std::nullopt;
  const std::string expected = base64url_encode(hs256(token.substr(0, last), secret));
  const std::string_view given = token.substr(last + 1);
  if (given.size() != expected.size() ||
      CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  const auto payload = base64url_decode(token.substr(first + 1, last - first - 1));
  if (!payload) return std::nullopt;
  auto claims = nlohmann::ordered_json::parse(*payload, nullptr, false);
  if (!claims.is_object()) return std::nullopt;
  return claims;
}

}  // namespace testsupport

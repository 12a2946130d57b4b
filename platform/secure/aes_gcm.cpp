/*
 * Encrypts and decrypts strings with AES-GCM through OpenSSL's EVP interface. Sealing draws a
 * fresh random IV and appends the tag to the ciphertext; opening splits that tag off again and
 * returns text only once it verifies. Both share the same context and key set-up, and failures
 * detected here are thrown as CipherError.
 */
#include <platform/secure/aes_gcm.h>
#include <platform/secure/random_bytes.h>

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace platform {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key length alone selects the variant: 16, 24 or 32 bytes give AES-128, AES-192 or AES-256.
const EVP_CIPHER* cipher_for(std::string_view key) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_gcm();
    case 24:
      return EVP_aes_192_gcm();
    case 32:
      return EVP_aes_256_gcm();
    default:
      throw CipherError("AES key of a wrong length");
  }
}

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// EVP takes int lengths. Stopping at half of the int range also leaves room for sums such as n +
// tail.
int length(std::string_view s) {
  if (s.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) {
    throw CipherError("input too long");
  }
  return static_cast<int>(s.size());
}

CipherCtx make_context() {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw CipherError("cannot make a cipher context");
  return ctx;
}

void init(EVP_CIPHER_CTX* ctx, bool encrypt, std::string_view key, std::string_view iv) {
  const EVP_CIPHER* cipher = cipher_for(key);
  // The order matters: the cipher is chosen first, then the IV length is set, and only then are
  // key and IV loaded, because the IV is read at the length set before. The final -1 keeps the
  // direction given in the first call.
  if (EVP_CipherInit_ex(ctx, cipher, nullptr, nullptr, nullptr, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, length(iv), nullptr) != 1 ||
      EVP_CipherInit_ex(ctx, nullptr, nullptr, bytes(key), bytes(iv), -1) != 1) {
    throw CipherError("cannot set up AES-GCM");
  }
}

}  // namespace

GcmSealed aes_gcm_seal(std::string_view key, std::string_view plaintext) {
  GcmSealed sealed;
  // GCM loses its protection if an IV repeats under the same key, so each call draws a new one.
  sealed.iv = secure_random_bytes(GCM_IV_BYTES);
  CipherCtx ctx = make_context();
  init(ctx.get(), true, key, sealed.iv);
  std::string out(plaintext.size() + GCM_TAG_BYTES, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  int tail = 0;
  // The tag exists only after the final step, and it is written right behind the ciphertext. A
  // 5-byte plaintext therefore yields 5 + GCM_TAG_BYTES bytes.
  if (EVP_EncryptUpdate(ctx.get(), dst, &n, bytes(plaintext), length(plaintext)) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), dst + n, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(GCM_TAG_BYTES),
                          dst + n + tail) != 1) {
    throw CipherError("AES-GCM encryption failed");
  }
  out.resize(static_cast<std::size_t>(n + tail) + GCM_TAG_BYTES);
  sealed.ciphertext = std::move(out);
  return sealed;
}

std::string aes_gcm_open(std::string_view key, std::string_view iv, std::string_view ciphertext) {
  // A ciphertext of exactly GCM_TAG_BYTES is accepted: it is the sealed form of an empty text. The
  // check also keeps the subtraction below from wrapping around.
  if (ciphertext.size() < GCM_TAG_BYTES || iv.empty()) throw CipherError("ciphertext too short");
  const std::string_view body = ciphertext.substr(0, ciphertext.size() - GCM_TAG_BYTES);
  std::string tag(ciphertext.substr(body.size()));
  CipherCtx ctx = make_context();
  init(ctx.get(), false, key, iv);
  std::string out(body.size() + GCM_TAG_BYTES, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  int tail = 0;
  // The expected tag must be set before the final step, which does the comparison. Until then the
  // bytes in out are unauthenticated, and the throw discards them on a mismatch.
  if (EVP_DecryptUpdate(ctx.get(), dst, &n, bytes(body), length(body)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(GCM_TAG_BYTES),
                          tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), dst + n, &tail) != 1) {
    throw CipherError("AES-GCM tag does not verify");
  }
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

}  // namespace platform

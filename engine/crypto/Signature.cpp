/*
 * Checks a detached signature with libsodium. Both base64 texts are decoded into buffers of the
 * exact size the algorithm needs, and the verify call runs over the raw message bytes only if both
 * decodes succeed.
 */
#include "engine/crypto/Signature.h"

#include <sodium.h>

#include <cctype>
#include <vector>

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool Base64(std::string_view text, std::vector<unsigned char>& out, std::size_t expected) {
  text = Trim(text);
  out.assign(expected, 0);
  std::size_t len = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return false;
  // A text that is too short decodes without error, so the length is compared here; one that is
  // too long has already failed above, since the buffer holds just `expected` bytes.
  return len == expected;
}
}  // namespace

bool VerifySignature(std::string_view publicKeyBase64, std::string_view message, std::string_view signatureBase64) {
  // Runs once, on the first call. sodium_init returns 1 when the library is already initialised,
  // so only a negative result is a failure.
  static const bool ready = sodium_init() >= 0;
  if (!ready) return false;
  std::vector<unsigned char> key, sig;
  if (!Base64(publicKeyBase64, key, crypto_sign_PUBLICKEYBYTES) || !Base64(signatureBase64, sig, crypto_sign_BYTES))
    return false;
  return crypto_sign_verify_detached(sig.data(), reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                     key.data()) == 0;
}

}  // namespace engine

#pragma once
// Detached Ed25519 signatures, as the script publisher makes them: keys and signatures
// travel as standard base64 text.
#include <string>
#include <string_view>

namespace engine {

// True only when `signatureBase64` is a valid signature of `message` by `publicKeyBase64`;
// a malformed key or signature reads as not verified. Surrounding whitespace is ignored.
bool VerifySignature(std::string_view publicKeyBase64, std::string_view message, std::string_view signatureBase64);

}  // namespace engine

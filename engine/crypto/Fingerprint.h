#pragma once
// A 64-bit fingerprint of bytes (keyless BLAKE2b): tells files, documents and states apart, so
// that a changed byte shows. It keeps nothing secret and proves nothing about who made the
// bytes; that is what signatures are for.
#include <cstdint>
#include <string_view>

namespace engine {

class Fingerprint {
 public:
  Fingerprint();
  Fingerprint& Add(std::string_view bytes);
  // Numbers by their bytes, least significant first, so a fingerprint is the same everywhere.
  Fingerprint& Add(std::uint64_t value);
  Fingerprint& Add(float value);
  // The fingerprint of everything added so far; more may be added after.
  std::uint64_t Value() const;

  static std::uint64_t Of(std::string_view bytes) { return Fingerprint().Add(bytes).Value(); }

 private:
  alignas(64) unsigned char state_[384];
};

}  // namespace engine

#include "engine/crypto/Fingerprint.h"

#include <sodium.h>

#include <bit>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {
static_assert(sizeof(crypto_generichash_state) <= 384 && alignof(crypto_generichash_state) <= 64);
constexpr std::size_t kHashBytes = crypto_generichash_BYTES_MIN;

crypto_generichash_state* State(unsigned char* storage) { return reinterpret_cast<crypto_generichash_state*>(storage); }
}  // namespace

Fingerprint::Fingerprint() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("the fingerprint library cannot start");
  crypto_generichash_init(State(state_), nullptr, 0, kHashBytes);
}

Fingerprint& Fingerprint::Add(std::string_view bytes) {
  crypto_generichash_update(State(state_), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return *this;
}

Fingerprint& Fingerprint::Add(std::uint64_t value) {
  unsigned char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  crypto_generichash_update(State(state_), bytes, sizeof bytes);
  return *this;
}

Fingerprint& Fingerprint::Add(float value) {
  return Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)));
}

std::uint64_t Fingerprint::Value() const {
  // Finishing spends the state: finish a copy.
  alignas(64) unsigned char copy[sizeof state_];
  std::memcpy(copy, state_, sizeof state_);
  unsigned char out[kHashBytes];
  crypto_generichash_final(State(copy), out, sizeof out);
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(out[i]) << (8 * i);
  return v;
}

}  // namespace engine

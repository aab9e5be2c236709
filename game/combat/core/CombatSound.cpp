#include "game/combat/core/CombatSound.h"

#include "engine/core/Random.h"
#include "game/platform/Sound.h"

namespace game {

void CombatSound::Play(const std::string& name) {
  if (Sound* sound = Sound::Instance()) sound->PlayEffect(name);
}

void CombatSound::PlayOneOf(const std::string& prefix, int low, int high) {
  // Drawn whether or not a sound service listens, so a round's draws do not depend on it.
  const int n = engine::Random::Range(low, high);
  Play(prefix + std::to_string(n));
}

}  // namespace game

#pragma once
// The state of the live arena's combat objects, in the registry's order (fighters, NPCs,
// items): where each stands, its life and its state, and a fighter's damage and kills. Taken
// once a second of a recorded round and again when the round is replayed, it shows the second
// and the object where the two rounds part.
#include <cstddef>
#include <string>

#include "game/aids/ReplayFile.h"

namespace game {

class ArenaDigest {
 public:
  ArenaDigest() = delete;
  // Of the arena now; no objects outside an arena.
  static ArenaSecond Take();
  // Object `index` of Take's order, for a message: which it is, where it stands and its life.
  static std::string Describe(std::size_t index);
};

}  // namespace game

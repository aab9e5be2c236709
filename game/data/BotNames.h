#pragma once
// The names given to the generated players, the pieces of the text asset "Text/FName" split at
// every line feed (so a file ending in a line feed gives an empty last name). Loaded on first
// use and shared: shuffling reorders this very list.
#include <string>
#include <vector>

namespace game {

std::vector<std::string>& StrNames();
// Forgets the loaded list (tests bring their own names file).
void ResetStrNames();

}  // namespace game

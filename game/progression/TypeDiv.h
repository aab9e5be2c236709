#pragma once

namespace game {

// The five divisions, named as the player sees them. Every five division points make the
// next one; 王者 counts stars without limit.
enum class TypeDiv { 青铜 = 0, 白银 = 1, 黄金 = 2, 星耀 = 3, 王者 = 4 };

}  // namespace game

#pragma once
// The role heads (IOFrameUI/RoleHead/1..8): a portrait of each role's fighter, in its colours
// and with what marks its silhouette in the arena (ears, hood, helmet, hair, hat, horns,
// plumes), on a disc inside a ring of the role's colour.
#include <filesystem>

namespace artgen {

// The number of heads written, one per role of the reference settings, in their order.
inline constexpr int kRoleHeadCount = 8;

// Writes DIR/1.png .. DIR/8.png.
void WriteRoleHeads(const std::filesystem::path& dir);

}  // namespace artgen

#pragma once
// Small helpers the match screens share for filling their widgets.
#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/assets/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "game/ui/common/IOStaticRes.h"
#include "game/ui/common/WidgetUtil.h"

namespace game::match_widgets {

// Entry `index` of a sprite table; an index outside the table leaves the picture as it is.
inline void SetSprite(engine::Image* img, const IOStaticRes::SpriteList& list, int index) {
  if (!img || index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  const auto& sprite = list[static_cast<std::size_t>(index)];
  img->sprite = SpriteRef(sprite);
}

using ::game::SetShown;

}  // namespace game::match_widgets

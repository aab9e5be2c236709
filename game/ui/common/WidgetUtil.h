#pragma once
// Small helpers every panel uses on its widgets.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Sprite.h"

namespace game {

// Shows or hides the object of a widget, when there is one.
template <typename W>
void SetShown(W* widget, bool on) {
  if (!widget) return;
  if constexpr (std::is_same_v<W, engine::GameObject>)
    widget->SetActive(on);
  else
    widget->gameObject()->SetActive(on);
}
template <typename W>
void SetShown(const engine::ObjectRef<W>& widget, bool on) {
  SetShown(widget.get(), on);
}

// A sprite field's value for a loaded picture (or none).
inline engine::AssetRef<engine::Sprite> SpriteRef(const std::shared_ptr<engine::Sprite>& sprite) {
  return engine::AssetRef<engine::Sprite>(sprite ? sprite->path() : std::string(), sprite);
}

}  // namespace game

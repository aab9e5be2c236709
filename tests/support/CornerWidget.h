#pragma once
// Interface widgets placed the way screen checks think of them: by the bottom-left corner, in
// canvas units from the parent's bottom-left.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

inline engine::RectTransform* CornerWidget(engine::GameObject* parent, const std::string& name, engine::Vector2 corner,
                                           engine::Vector2 size) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(corner);
  return rt;
}

}  // namespace testing_support

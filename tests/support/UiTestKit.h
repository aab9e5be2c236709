/*
 * Makes canvases, widgets and buttons in code, each call creating one object and returning the
 * part a test works with next. A canvas comes first, because widgets and buttons need a parent to
 * hang from.
 */
#pragma once
// Small builders for interface trees made in code.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ui_test {

using namespace engine;

inline GameObject* MakeCanvas(const std::string& name = "Canvas") {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  go->AddComponent<Canvas>();
  return go;
}

// A widget under `parent`, anchored at the parent's centre unless anchors are given.
inline RectTransform* MakeWidget(GameObject* parent, const std::string& name, Vector2 anchoredPosition, Vector2 size,
                                 Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                                 Vector2 pivot = {0.5f, 0.5f}) {
  // The size is passed as a size delta, so it is the full size only while both anchors coincide,
  // as they do by default. A 100 by 60 widget at (0, 0) then reaches 50 to each side of the
  // parent's centre and 30 above and below.
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(anchoredPosition);
  return rt;
}

inline Button* MakeButton(GameObject* parent, const std::string& name, Vector2 anchoredPosition,
                          Vector2 size = {100, 60}) {
  RectTransform* rt = MakeWidget(parent, name, anchoredPosition, size);
  rt->gameObject()->AddComponent<Image>();
  return rt->gameObject()->AddComponent<Button>();
}

}  // namespace ui_test

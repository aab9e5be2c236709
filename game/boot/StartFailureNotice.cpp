#include "game/boot/StartFailureNotice.h"

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
engine::GameObject* Widget(engine::GameObject* parent, const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->AddComponent<engine::RectTransform>();
  return go;
}

engine::Text* Line(engine::GameObject* panel, const char* name, const std::string& text, int size, float y,
                   float height) {
  engine::GameObject* go = Widget(panel, name);
  auto* rect = go->GetComponent<engine::RectTransform>();
  rect->SetAnchors({0, 0.5f}, {1, 0.5f});
  rect->SetSizeDelta({-80, height});
  rect->SetAnchoredPosition({0, y});
  auto* label = go->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}
}  // namespace

std::string StartFailureNotice::Wrap(const std::string& text, std::size_t width) {
  std::istringstream words(text);
  std::string out, line, word;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += (out.empty() ? "" : "\n") + line;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
  return out;
}

engine::GameObject* StartFailureNotice::Show(const std::string& detail) {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  if (!canvas) {
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
  }
  engine::GameObject* panel = Widget(canvas, "StartFailureNotice");
  auto* rect = panel->GetComponent<engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  panel->AddComponent<engine::Image>()->color = engine::Color(0.08f, 0.09f, 0.13f, 1);
  Line(panel, "txtMessage", kMessage, 40, 120, 80);
  Line(panel, "txtDetail", Wrap(detail, 70), 22, -60, 260)->color = engine::Color(0.75f, 0.78f, 0.85f, 1);
  return panel;
}

}  // namespace game

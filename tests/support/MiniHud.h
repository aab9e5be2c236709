/*
 * Builds a cut-down match panel under "Canvas" and fills in the fields of the panel and its two
 * sub-widgets by hand. The constructor works from the leaves up: the text for mode and respawn
 * first, then the component that shows it, then the panel that points at both. A test can then
 * read what the game code wrote through the struct's own pointers, which lead to the same widgets.
 */
#pragma once
// The parts of the match screen the controller talks to, built in code under "Canvas".
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/match/UIIOGamePanel.h"

namespace testing_support {

// The pointers own nothing and there is no destructor, so the objects stay in the scene when a
// MiniHud goes out of scope.
struct MiniHud {
  game::UIIOGamePanel* panel = nullptr;
  engine::Text* modeText = nullptr;
  engine::Text* reliveText = nullptr;
  engine::Text* killCount = nullptr;
  engine::Text* skill1Cold = nullptr;
  engine::Image* hpBar = nullptr;
  game::UIIOModeText* mode = nullptr;
  game::UIIOReliveImage* relive = nullptr;

  static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    return go;
  }

  // "Canvas" must exist before this runs, since the result of Find goes straight into Child, which
  // reads its transform.
  MiniHud() {
    engine::GameObject* root = Child(engine::GameObject::Find("Canvas"), "IOGamePanel");
    engine::GameObject* modeGo = Child(root, "imgModeText");
    modeText = Child(modeGo, "txtModeValue")->AddComponent<engine::Text>();
    mode = modeGo->AddComponent<game::UIIOModeText>();
    mode->txtModeValue = modeText;
    engine::GameObject* reliveGo = Child(root, "imgRelive");
    reliveText = Child(reliveGo, "txtReliveTime")->AddComponent<engine::Text>();
    relive = reliveGo->AddComponent<game::UIIOReliveImage>();
    relive->txtReliveTime = reliveText;
    killCount = Child(root, "txtKillCount")->AddComponent<engine::Text>();
    skill1Cold = Child(root, "txtSkill1ColdTime")->AddComponent<engine::Text>();
    hpBar = Child(root, "imgHPBar")->AddComponent<engine::Image>();
    panel = root->AddComponent<game::UIIOGamePanel>();
    panel->imgModeText = mode;
    panel->imgRelive = relive;
    panel->txtKillCount = killCount;
    panel->txtSkill1ColdTime = skill1Cold;
    panel->imgHPBar = hpBar;
  }
};

}  // namespace testing_support

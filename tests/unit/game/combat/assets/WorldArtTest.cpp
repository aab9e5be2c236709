#include "tests/unit/game/combat/assets/WorldArtTest.h"

#include <algorithm>
#include <iostream>

#include "game/combat/ai/Combat_ActionAI.h"
#include "game/data/IOManagerData.h"

namespace art_test {

engine::Json ReadAsset(const std::string& resource) {
  return engine::Json::parse(testing_support::ReadSourceFile("assets/" + resource + ".json"));
}

std::vector<std::string> TemplateChildren(const engine::Json& object) {
  std::vector<std::string> out;
  if (object.contains("children"))
    for (const engine::Json& c : object["children"]) out.push_back(c.value("name", std::string()));
  return out;
}

WorldArtTest::WorldArtTest() {
  for (const char* dir : {"Prefabs/Items", "Prefabs/NPC", "Prefabs/Effects", "Prefabs/Arena", "Prefabs/Combat",
                          "Prefab/Bullet", "Animations/World", "Animations/Combat", "Textures"})
    Copy(dir);
}

void WorldArtTest::Copy(const std::string& dir) {
  const std::filesystem::path root = std::filesystem::path(ARENA_SOURCE_DIR) / "assets";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir))
    if (entry.is_regular_file()) {
      const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
      app_.AddAsset(relative, testing_support::ReadSourceFile("assets/" + relative));
    }
}

void WorldArtTest::OpenWorld() {
  game::IOManagerData::SetRoundMode(1);
  game::IOManagerData::RandRoundPlayer();
  gc();
  for (int i = 0; i < 6; ++i) P(i).roleIndex = i % 8;
  BuildArena(6);
  spawner_->rolePrefab.clear();
  for (int r = 0; r < 8; ++r) {
    const std::string path = "Prefabs/Combat/Role" + std::to_string(r);
    spawner_->rolePrefab.emplace_back(path, app_->assets().Require<engine::Template>(path));
  }
  app_->Step();
  game::IOManagerData::RoundData->GameState = game::IOGameState::Gaming;
  ParkFighters();
  app_->StepFrames(2);
}

game::Combat_ActionRole* WorldArtTest::Hero(engine::Vector3 at, float yaw) {
  game::Combat_ActionRole* hero = Fighter(0);
  if (auto* ai = hero->GetComponent<game::Combat_ActionAI>()) ai->SetEnabled(false);
  Place(hero, at, yaw);
  app_->StepFrames(3);
  return hero;
}

float WorldArtTest::Peak(engine::GameObject* o, int frames) {
  float peak = o->transform()->position().y;
  for (int f = 0; f < frames; ++f) {
    app_->Step();
    peak = std::max(peak, o->transform()->position().y);
  }
  return peak;
}

void WorldArtTest::Report(const std::string& what, float value) {
  std::cout << "[ figures  ] " << what << ": " << value << "\n";
  ::testing::Test::RecordProperty(what, std::to_string(value));
}

}  // namespace art_test

/*
 * Loads the game's asset files for the art tests, both as plain JSON and into a running test
 * world. The JSON helpers look one level deep into a template, and ExpectLaidOutForBreaking
 * combines them to check the layout of pieces and whole. For live tests the constructor first
 * copies the asset folders into the app, because OpenWorld requires the role templates from there.
 * Hero and Peak then step that same world, so its time moves on between checks.
 */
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

const engine::Json& ChildNamed(const engine::Json& object, const std::string& name) {
  // Static, so the reference returned for a missing child stays valid. A found child is a
  // reference into `object`, which must outlive it.
  static const engine::Json none;
  if (object.contains("children"))
    for (const engine::Json& c : object["children"])
      if (c.value("name", std::string()) == name) return c;
  return none;
}

bool HasCollider(const engine::Json& object) {
  if (object.contains("components"))
    for (const engine::Json& c : object["components"])
      if (c.value("type", std::string()).find("Collider") != std::string::npos) return true;
  return false;
}

void ExpectLaidOutForBreaking(const engine::Json& tpl, const std::vector<std::string>& effects) {
  auto isEffect = [](const std::string& name) { return name.find("Effect") != std::string::npos; };
  EXPECT_FALSE(HasCollider(tpl)) << "a collider on the root would outlast the whole model";
  std::vector<std::string> kept;
  for (const std::string& n : TemplateChildren(tpl))
    if (!isEffect(n)) kept.push_back(n);
  ASSERT_GE(kept.size(), 4u) << "three pieces and the whole at least";
  ASSERT_EQ(kept.back(), "Whole");
  const engine::Json& whole = ChildNamed(tpl, "Whole");
  EXPECT_TRUE(whole.value("active", true));
  EXPECT_TRUE(HasCollider(whole));
  // Stops before the last entry, which is "Whole": with four kept names, k runs over 0, 1 and 2.
  for (size_t k = 0; k + 1 < kept.size(); ++k) {
    const engine::Json& piece = ChildNamed(tpl, kept[k]);
    SCOPED_TRACE(kept[k]);
    EXPECT_FALSE(piece.value("active", true)) << "pieces wait hidden";
    EXPECT_FALSE(piece.contains("rotation")) << "a piece flies along its own axes: up must stay up";
    EXPECT_FALSE(HasCollider(piece));
    const engine::Json& copy = ChildNamed(whole, kept[k]);
    ASSERT_FALSE(copy.is_null()) << "the whole model shows every piece";
    // A position left out on both sides compares null with null and passes; left out on one side
    // only, it fails.
    EXPECT_EQ(copy.value("position", engine::Json()), piece.value("position", engine::Json()));
  }
  for (const std::string& e : effects) {
    const engine::Json& effect = ChildNamed(tpl, e);
    ASSERT_FALSE(effect.is_null()) << e;
    EXPECT_FALSE(effect.value("active", true)) << e;
  }
}

WorldArtTest::WorldArtTest() {
  for (const char* dir : {"Prefabs/Items", "Prefabs/NPC", "Prefabs/Effects", "Prefabs/Arena", "Prefabs/Combat",
                          "Prefab/Bullet", "Animations/World", "Animations/Combat", "Textures"})
    Copy(dir);
}

void WorldArtTest::Copy(const std::string& dir) {
  const std::filesystem::path root = std::filesystem::path(ARENA_SOURCE_DIR) / "assets";
  // Throws if the folder does not exist, so a wrong name in the constructor's list fails the test
  // at once.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir))
    if (entry.is_regular_file()) {
      // Forward slashes on every platform, relative to the assets root, as the resource paths are
      // written.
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
  // Refilled in role order, so that index r holds the template of role r.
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
  // Switched off before the placing, so that the brain cannot walk him away during the frames that
  // follow.
  if (auto* ai = hero->GetComponent<game::Combat_ActionAI>()) ai->SetEnabled(false);
  Place(hero, at, yaw);
  app_->StepFrames(3);
  return hero;
}

float WorldArtTest::Peak(engine::GameObject* o, int frames) {
  // Starts from the present height, so an object that only falls reports where it began. The
  // object must outlive all the frames, as it is read after each step.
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

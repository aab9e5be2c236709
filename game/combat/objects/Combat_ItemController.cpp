/*
 * Fills the arena in two steps and then keeps the list of items up to date. Init gathers the
 * points and splits them; CreateItem consumes those lists, so it must run after Init. Each copy
 * that CreateItem places passes through Enlist, which puts it in Items or destroys it. DeleteItem
 * takes an entry out again, while GetAliveItem and GetRandItem only read the list.
 */
#include "game/combat/objects/Combat_ItemController.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "game/combat/settings/Combat_Setting.h"

namespace game {

ARENA_COMPONENT(Combat_ItemController) {
  type.Field("BuildPrefabs", &Combat_ItemController::BuildPrefabs);
  type.Field("TreePrefabs", &Combat_ItemController::TreePrefabs);
  type.Field("ObsPrefabs", &Combat_ItemController::ObsPrefabs);
  type.Field("buildParent", &Combat_ItemController::buildParent);
  type.Field("treeParent", &Combat_ItemController::treeParent);
  type.Field("obsParent", &Combat_ItemController::obsParent);
}

namespace {

// Looks at direct children only and returns the first match, or null; `parent` must not be null.
engine::Transform* ItemSpawnChildNamed(engine::Transform* parent, const std::string& name) {
  for (engine::Transform* child : parent->children())
    if (child->gameObject()->name() == name) return child;
  return nullptr;
}

// A null container adds nothing, so a "City" that lacks one of the groups still contributes its
// others.
void ItemSpawnAppendPoints(engine::Transform* container, std::vector<engine::ObjectRef<engine::Transform>>& points) {
  if (!container) return;
  for (engine::Transform* point : container->children()) points.emplace_back(point);
}

// The whole name read as a decimal number, or nothing.
std::optional<int> ItemSpawnIndexName(const std::string& name) {
  int k = 0;
  const char* end = name.data() + name.size();
  auto [at, error] = std::from_chars(name.data(), end, k);
  // The parse stops at the first character that is no digit, so "3b" leaves `at` short of `end`
  // and is refused. "-1" does parse, which is why CreateItem tests for negative values itself.
  if (error != std::errc() || at != end || name.empty()) return std::nullopt;
  return k;
}

// A missing key throws std::out_of_range instead of counting as a bound of 0.
float ItemSpawnBound(const std::map<std::string, float>& bounds, const char* key) { return bounds.at(key); }

// How many of `count` points a share gives: the product truncated, never below none.
size_t ItemSpawnShare(float per, size_t count) {
  // The cast drops the fraction: 0.5 of 7 points is 3.5 and gives 3. A negative share gives 0, and
  // a share above 1 is capped at `count`, so the result can serve as a loop limit over the points.
  const int n = static_cast<int>(per * static_cast<float>(count));
  return std::min(count, static_cast<size_t>(std::max(0, n)));
}

engine::Transform* ItemSpawnParent(const engine::ObjectRef<engine::GameObject>& parent) {
  return parent ? parent->transform() : nullptr;
}

}  // namespace

// `high` is exclusive, so Shuffle's Draw(0, count - 1) reaches count - 2 at most.
int Combat_ItemController::Draw(int low, int high) { return engine::Random::Range(low, high); }

// The point lists are appended to and not cleared, so a second call would enter every point twice.
void Combat_ItemController::Init(Combat_PlayerController*) {
  for (engine::Transform* city : transform()->children()) {
    if (city->gameObject()->name() != "City") continue;
    ItemSpawnAppendPoints(ItemSpawnChildNamed(city, "TreePoint"), treePoints);
    ItemSpawnAppendPoints(ItemSpawnChildNamed(city, "BuildPoint"), buildPoints);
    ItemSpawnAppendPoints(ItemSpawnChildNamed(city, "ObsPoint"), obsPoints);
  }
  Shuffle(obsPoints);
  const size_t n = ItemSpawnShare(Combat_Setting::Setting().ItemSetting.CreateObsCountPer, obsPoints.size());
  // After the shuffle the first n points are a random choice. With 7 points and a share of 0.5, 3
  // go to ItemObsPoints and the other 4 to ItemOtherPoints; no point lands in both.
  for (size_t i = 0; i < obsPoints.size(); ++i) (i < n ? ItemObsPoints : ItemOtherPoints).push_back(obsPoints[i]);
  // CreateItem fills the build points from the front, so this order decides which of them get a
  // building.
  Shuffle(buildPoints);
}

Combat_ItemBrokeEffectType Combat_ItemController::BrokeEffectOf(float r, float addHP, float bigBoom, float littleBoom) {
  // The bounds must rise in the order tested here, which is not the order of the enum. With bounds
  // 0.3, 0.5 and 0.8, a roll of 0.4 gives BigBoom, 0.5 gives LittleBoom and 0.9 gives None.
  if (r < addHP) return Combat_ItemBrokeEffectType::AddHP;
  if (r < bigBoom) return Combat_ItemBrokeEffectType::BigBoom;
  if (r < littleBoom) return Combat_ItemBrokeEffectType::LittleBoom;
  return Combat_ItemBrokeEffectType::None;
}

size_t Combat_ItemController::ObstacleIndexOf(float r, float forceUp, float hitUp, size_t count) {
  // `count` must be at least 1, because count - 1 would wrap around at 0; CreateItem skips the
  // call when ObsPrefabs is empty. With bounds 0.5 and 0.8 and three templates, a roll of 0.6
  // gives 1 and 0.9 gives 2; with a single template the cap below turns every roll into 0.
  const size_t drawn = r < forceUp ? 0 : r < hitUp ? 1 : count - 1;
  return std::min(drawn, count - 1);
}

// CreateItem adds the result to its counters, so true counts as one placed item and false as none.
bool Combat_ItemController::Enlist(engine::GameObject* copy, const engine::AssetRef<engine::Template>& from) {
  if (auto* item = copy->GetComponent<Combat_Item>()) {
    Items.emplace_back(item);
    return true;
  }
  engine::Log::Warning("The item template " + from.path() + " has no Combat_Item on its root; it is not placed");
  engine::Object::Destroy(copy);
  return false;
}

void Combat_ItemController::CreateItem() {
  const Combat_SettingItem& s = Combat_Setting::Setting().ItemSetting;
  int trees = 0, buildings = 0, obstacles = 0;

  if (!treePoints.empty() && !TreePrefabs)
    engine::Log::Warning(engine::Str("The item spawner has ", treePoints.size(), " tree points but no TreePrefabs"));
  if (TreePrefabs)
    for (const auto& point : treePoints) {
      // A point whose object is gone is passed over.
      if (!point) continue;
      engine::GameObject* tree = engine::Object::Instantiate(*TreePrefabs.get(), ItemSpawnParent(treeParent));
      tree->transform()->SetPosition(point->position());
      trees += Enlist(tree, TreePrefabs);
    }

  // The bounds are read before the loop, so a missing key throws even when there is no building to
  // place.
  const float a = ItemSpawnBound(s.CountItemBrokeEffectTypePercent, "AddHP");
  const float b = ItemSpawnBound(s.CountItemBrokeEffectTypePercent, "BigBoom");
  const float c = ItemSpawnBound(s.CountItemBrokeEffectTypePercent, "LittleBoom");
  // m limits the points tried, not the buildings placed: a point skipped below is not replaced by
  // a later one.
  const size_t m = ItemSpawnShare(s.BuildCountPer, buildPoints.size());
  for (size_t i = 0; i < m; ++i) {
    engine::Transform* point = buildPoints[i].get();
    if (!point) continue;
    const std::optional<int> k = ItemSpawnIndexName(point->gameObject()->name());
    // The tests run from left to right, so BuildPrefabs is indexed only once k is known to be in
    // range. With 4 templates, "3" passes while "4", "-1" and "3b" are reported.
    if (!k || *k < 0 || static_cast<size_t>(*k) >= BuildPrefabs.size() || !BuildPrefabs[static_cast<size_t>(*k)]) {
      engine::Log::Warning(engine::Str("The build point \"", point->GetPath(),
                                       "\" is not named by the index of one of the ", BuildPrefabs.size(),
                                       " building templates; no building stands there"));
      continue;
    }
    const engine::AssetRef<engine::Template>& tpl = BuildPrefabs[static_cast<size_t>(*k)];
    engine::GameObject* building = engine::Object::Instantiate(*tpl.get(), ItemSpawnParent(buildParent));
    building->transform()->SetPosition(point->position());
    const float r = engine::Random::Range(0.0f, 1.0f);
    // A copy without the component is left to Enlist on the next line, which reports and destroys
    // it.
    if (auto* item = building->GetComponent<Combat_Item>()) item->Init(BrokeEffectOf(r, a, b, c));
    buildings += Enlist(building, tpl);
  }

  const float f = ItemSpawnBound(s.CountItemTypePercent, "Obs_ForceUp");
  const float h = ItemSpawnBound(s.CountItemTypePercent, "Obs_HitUp");
  if (!ItemObsPoints.empty() && ObsPrefabs.empty())
    engine::Log::Warning(
        engine::Str("The item spawner has ", ItemObsPoints.size(), " obstacle points to fill but no ObsPrefabs"));
  if (!ObsPrefabs.empty())
    for (const auto& point : ItemObsPoints) {
      if (!point) continue;
      const float r = engine::Random::Range(0.0f, 1.0f);
      const engine::AssetRef<engine::Template>& tpl = ObsPrefabs[ObstacleIndexOf(r, f, h, ObsPrefabs.size())];
      // An empty template slot leaves the point bare; it is not handed to ItemOtherPoints.
      if (!tpl) continue;
      engine::GameObject* obstacle = engine::Object::Instantiate(*tpl.get());
      obstacle->transform()->SetPosition(point->position());
      // The obstacle is positioned first and attached afterwards, and keeps its place in the world
      // under the new parent.
      obstacle->transform()->SetParent(ItemSpawnParent(obsParent), true);
      obstacles += Enlist(obstacle, tpl);
    }
  engine::Log::Info(engine::Str("The item spawner placed ", trees, " trees, ", buildings, " buildings and ", obstacles,
                                " obstacles; ", ItemOtherPoints.size(), " obstacle points are left to the NPCs"));
}

void Combat_ItemController::DeleteItem(Combat_Item* item) {
  // The entry goes before the object is destroyed. With a null `item` this drops the entries whose
  // object no longer exists, and nothing is destroyed.
  std::erase_if(Items, [item](const engine::ObjectRef<Combat_Item>& i) { return i.get() == item; });
  if (item) engine::Object::Destroy(item->gameObject());
}

std::vector<Combat_BaseOBJ*> Combat_ItemController::GetAliveItem() const {
  std::vector<Combat_BaseOBJ*> out;
  for (const auto& ref : Items)
    if (Combat_Item* item = ref.get(); item && item->IsBreakable() && !item->IsDead()) out.push_back(item);
  return out;
}

Combat_BaseOBJ* Combat_ItemController::GetRandItem() const {
  const std::vector<Combat_BaseOBJ*> alive = GetAliveItem();
  if (alive.empty()) return nullptr;
  // The upper bound is exclusive, so size() itself is never drawn; the empty list has already
  // returned above.
  return alive[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(alive.size())))];
}

}  // namespace game

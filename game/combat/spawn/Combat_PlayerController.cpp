#include "game/combat/spawn/Combat_PlayerController.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "game/combat/ai/Combat_ActionAI.h"
#include "game/combat/camera/Combat_CameraFollow.h"
#include "game/combat/control/Combat_ActionPlayer.h"
#include "game/combat/fighter/Combat_ActionRole.h"
#include "game/combat/settings/Combat_Setting.h"
#include "game/data/IOManagerData.h"
#include "game/match/IOActionFunc.h"
#include "game/match/round/IODataRound.h"
#include "game/progression/IOToolDiv.h"

namespace game {

ARENA_COMPONENT(Combat_PlayerController) { type.Field("rolePrefab", &Combat_PlayerController::rolePrefab); }

int Combat_PlayerController::Draw(int low, int high) { return engine::Random::Range(low, high); }

void Combat_PlayerController::Awake() {
  engine::GameObject* hidden = engine::GameObject::Create("FighterWarmUp");
  hidden->SetActive(false);
  for (const auto& tpl : rolePrefab)
    if (tpl) engine::Object::Instantiate(*tpl.get(), hidden->transform());
  engine::Object::DestroyImmediate(hidden);
}

void Combat_PlayerController::Start() {
  onRelive_ = IOActionFunc::ActionPlayerRelive.Add([this](int playerIndex) { OnPlayerRelive(playerIndex); });
}

void Combat_PlayerController::Init() {
  SpawnPointers.clear();
  for (engine::Transform* child : transform()->children()) SpawnPointers.emplace_back(child);
  if (SpawnPointers.empty())
    throw std::runtime_error("the fighter spawner \"" + gameObject()->name() +
                             "\" has no spawn points: its children are the points");
  Shuffle(SpawnPointers);
  const size_t count = IOManagerData::RoundData->roundPlayer.size();
  for (size_t i = 0; i < count; ++i) CreatePlayer(i == 0, static_cast<int>(i), true);
}

engine::Transform* Combat_PlayerController::GetOrderPointer() {
  engine::Transform* point = SpawnPointers.at(static_cast<size_t>(countIndex)).get();
  if (++countIndex >= static_cast<int>(SpawnPointers.size())) countIndex = 0;
  return point;
}

engine::Transform* Combat_PlayerController::GetRandPointer() {
  const int count = static_cast<int>(SpawnPointers.size());
  // Two revivals in a row do not land on the same spot when there is another.
  int index = 0;
  if (count > 1 && lastRandIndex >= 0 && lastRandIndex < count) {
    index = Draw(0, count - 1);
    if (index >= lastRandIndex) ++index;
  } else {
    index = Draw(0, count);
  }
  lastRandIndex = index;
  return SpawnPointers.at(static_cast<size_t>(index)).get();
}

int Combat_PlayerController::GetRandAILevel(TypeDiv div) {
  const std::vector<int>& row = Combat_Setting::Setting().AISetting.LevelRandCount.at(static_cast<size_t>(div));
  return LevelOfDraw(row, Draw(0, std::accumulate(row.begin(), row.end(), 0)));
}

int Combat_PlayerController::LevelOfDraw(const std::vector<int>& weights, int draw) {
  // Level i owns the draws from the sum of the weights before it up to that sum plus its own,
  // as if each level stood in a list once per unit of its weight, without making the list.
  int below = 0;
  for (size_t level = 0; level < weights.size(); ++level) {
    below += weights[level];
    if (draw < below) return static_cast<int>(level);
  }
  throw std::out_of_range(engine::Str("the draw ", draw, " is not below the bot level weights' sum ", below));
}

void Combat_PlayerController::CreatePlayer(bool isPlayer, int playerIndex, bool isOrder) {
  const IODataRoundPlayer& p = IOManagerData::RoundData->roundPlayer.at(static_cast<size_t>(playerIndex));
  if (p.roleIndex < 0 || static_cast<size_t>(p.roleIndex) >= rolePrefab.size() ||
      !rolePrefab[static_cast<size_t>(p.roleIndex)])
    throw std::runtime_error(
        engine::Str("the fighter spawner has no template for role ", p.roleIndex, " (it has ", rolePrefab.size(), ")"));
  engine::GameObject* go = engine::Object::Instantiate(*rolePrefab[static_cast<size_t>(p.roleIndex)].get());
  auto* role = go->GetComponent<Combat_ActionRole>();
  if (!role) {
    engine::Object::Destroy(go);
    throw std::runtime_error("the fighter template " + rolePrefab[static_cast<size_t>(p.roleIndex)].path() +
                             " has no Combat_ActionRole");
  }
  engine::Transform* point = isOrder ? GetOrderPointer() : GetRandPointer();
  role->Init(playerIndex, isPlayer);
  engine::Transform* t = go->transform();
  t->SetPosition(point->position());
  const engine::Vector3 own = t->eulerAngles();
  t->SetEulerAngles({own.x, point->eulerAngles().y, own.z});
  if (isPlayer) {
    Combat_CameraFollow::SetTarget(t);
    SelfPlayer.Reset(go->GetComponent<Combat_ActionPlayer>());
  }
  if (auto* ai = go->GetComponent<Combat_ActionAI>()) ai->AILevel = GetRandAILevel(IOToolDiv::GetDivType(p.div));
  go->SetName("Player " + std::to_string(playerIndex));
  Players.emplace_back(role);
}

void Combat_PlayerController::DeletePlayer(Combat_BaseRole* role) {
  std::erase_if(Players, [role](const engine::ObjectRef<Combat_BaseRole>& r) { return r.get() == role; });
  if (role) engine::Object::Destroy(role->gameObject());
}

void Combat_PlayerController::OnPlayerRelive(int playerIndex) {
  Combat_BaseRole* old = nullptr;
  for (const auto& r : Players)
    if (r && r->PlayerIndex == playerIndex) old = r.get();
  if (old)
    DeletePlayer(old);
  else
    engine::Log::Warning(
        engine::Str("Player ", playerIndex, " revives with no fighter in the arena; a new one is made"));
  CreatePlayer(playerIndex == 0, playerIndex, false);
}

}  // namespace game

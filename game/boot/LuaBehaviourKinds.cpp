/*
 * Runs scripts that an object brings as a text asset or receives from a caller. Each binding makes
 * a new environment, which the behaviour disposes of when it is destroyed, so two objects with the
 * same script do not share variables. The derived kinds differ in when they bind and in which
 * static state Kind returns. Behaviours of one kind share that state's VM and tick clock.
 */
#include "game/boot/LuaBehaviourKinds.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace game {

ARENA_COMPONENT(LuaBehaviourAddres) { type.Field("luaAddres", &LuaBehaviourAddres::luaAddres); }
ARENA_COMPONENT(LuaBehaviourAddresInit) { type.Field("luaAddres", &LuaBehaviourAddresInit::luaAddres); }
ARENA_COMPONENT(LuaBehaviourHttpAwake) { type.Field("LuaName", &LuaBehaviourHttpAwake::LuaName); }
ARENA_COMPONENT(LuaBehaviourLocal) { type.Field("localtext", &LuaBehaviourLocal::localtext); }

// Each kind needs a static of its own: with a common one the kinds would share a VM and one tick
// clock.
LuaKindState& LuaBehaviourAddres::State() {
  static LuaKindState state;
  return state;
}
LuaKindState& LuaBehaviourAddresInit::State() {
  static LuaKindState state;
  return state;
}
LuaKindState& LuaBehaviourHttpAwake::State() {
  static LuaKindState state;
  return state;
}
LuaKindState& LuaBehaviourLocal::State() {
  static LuaKindState state;
  return state;
}

void LuaBehaviourOwn::BindLua(const LuaScriptText& value) {
  LuaKindState& kind = Kind();
  luaScript = value;
  scriptEnv = kind.luaEnv.NewEnvironment();
  scriptEnv.Set("self", static_cast<engine::Object*>(this));
  if (kind.luaEnv.DoString(value.text, value.name, scriptEnv).stopped) {
    Stop();
    return;
  }
  // "loaded" is needed once and stays local. The other hooks are stored before it runs, so a Stop
  // after it can clear them.
  engine::LuaFunction loaded = scriptEnv.Get<engine::LuaFunction>("loaded").value_or(engine::LuaFunction{});
  luaUpdate = scriptEnv.Get<engine::LuaFunction>("update").value_or(engine::LuaFunction{});
  luaOnDestroy = scriptEnv.Get<engine::LuaFunction>("ondestroy").value_or(engine::LuaFunction{});
  if (loaded && loaded.CallResults().stopped) {
    Stop();
    return;
  }
  BindFunc();
}

bool LuaBehaviourOwn::stopped() const { return scriptEnv && Kind().luaEnv.IsStopped(scriptEnv); }

// Clearing the hooks here means Update and OnDestroy find nothing to call afterwards.
void LuaBehaviourOwn::Stop() {
  Kind().luaEnv.StopEnvironment(scriptEnv);
  luaUpdate = {};
  luaOnDestroy = {};
  if (reportedStop_) return;
  reportedStop_ = true;
  engine::Log::Error("The script \"" + luaScript.name + "\" on \"" +
                     (gameObject() ? gameObject()->name() : std::string()) +
                     "\" is stopped for good: it ran past its bounds; its hooks are no longer called");
}

void LuaBehaviourOwn::BindAsset(const std::string& resourcePath) {
  std::shared_ptr<engine::TextAsset> asset;
  // An empty path never reaches the asset store; it ends in the same error as a missing asset.
  if (!resourcePath.empty()) asset = engine::Application::Current().assets().Load<engine::TextAsset>(resourcePath);
  if (!asset) {
    engine::Log::Error("\"" + gameObject()->name() + "\": no script text at \"" + resourcePath + "\"; left unbound");
    return;
  }
  // Without a "/" the search gives npos, and adding 1 wraps to 0, so the whole path is the name.
  // "Lua/Door.lua.txt" gives "Door.lua.txt", reported as "Door.txt".
  std::string name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
  BindLua({LuaChunkName(name), asset->text()});
}

void LuaBehaviourOwn::Update() {
  if (luaUpdate && (stopped() || luaUpdate.CallResultsWithin(LuaBehaviourHttp::kUpdateBudget).stopped)) Stop();
  LuaKindState& kind = Kind();
  float now = engine::Time::time();
  // The first behaviour of the kind to update after the interval ticks for all of them. With a
  // last tick at 4.2, an update at 5.0 does nothing; one at 5.3 ticks and moves the clock to 5.3,
  // so the others skip. This also runs for behaviours without an "update" hook.
  if (now - kind.lastGCTime > GCInterval) {
    kind.luaEnv.Tick();
    ++kind.vmTicks;
    kind.lastGCTime = now;
  }
}

// Dispose comes last: "ondestroy" still runs in the environment, OffFunc may still use it, and the
// function handles are dropped before their table goes.
void LuaBehaviourOwn::OnDestroy() {
  if (luaOnDestroy && !stopped() && luaOnDestroy.CallResults().stopped) Stop();
  luaUpdate = {};
  luaOnDestroy = {};
  OffFunc();
  if (scriptEnv) scriptEnv.Dispose();
}

// Bound at Start, whereas LuaBehaviourAddresInit waits for its owner to call Init; until then its
// Update only takes part in ticking the VM.
void LuaBehaviourAddres::Start() { BindAsset(luaAddres); }
void LuaBehaviourAddresInit::Init() { BindAsset(luaAddres); }
void LuaBehaviourLocal::Start() { BindAsset(localtext); }

}  // namespace game

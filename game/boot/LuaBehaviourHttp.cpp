/*
 * Binds downloaded Lua scripts to scene objects and calls their hooks. Init gets the text by
 * LuaName, and BindLua runs it in the environment named EnvName and picks up the functions it
 * defined. The VM, the environments and the script texts are shared by the whole process, so a
 * later binding under the same name meets the variables the earlier one left. Scene load events,
 * hooked up during static initialisation, bind the start and end panels.
 */
#include "game/boot/LuaBehaviourHttp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/script/LuaBindings.h"
#include "engine/ui/Button.h"
#include "game/boot/FrameLuaManager.h"
#include "game/boot/GameSceneManager.h"

namespace game {

ARENA_COMPONENT(LuaBehaviourHttp) {
  type.Field("LuaName", &LuaBehaviourHttp::LuaName);
  type.Field("EnvName", &LuaBehaviourHttp::EnvName);
}
ARENA_COMPONENT(UIStartPanel) { type.Base<LuaBehaviourHttp>(); }
ARENA_COMPONENT(UIEndPanel) { type.Base<LuaBehaviourHttp>(); }

ARENA_LUA_CLASS(LuaBehaviourHttp, "LuaBehaviourHttp") {
  cls.Method("AddClick", &LuaBehaviourHttp::AddClick).Method("IsBound", &LuaBehaviourHttp::bound);
}
// The panels' scripts see them as their behaviours: fields and methods of LuaBehaviourHttp.
ARENA_LUA_CLASS(UIStartPanel, "UIStartPanel") {}
ARENA_LUA_CLASS(UIEndPanel, "UIEndPanel") {}

// The scene switcher as scripts reach it: GameSceneManager.LoadScene("Match").
ARENA_LUA_CLASS(GameSceneManager, "GameSceneManager") {
  cls.Static("LoadScene", [](std::string name) {
    if (GameSceneManager* m = GameSceneManager::Instance())
      m->LoadScene(name);
    else
      engine::Log::Error("GameSceneManager.LoadScene(\"" + name + "\"): there is no \"Main\" object");
  });
}

// The search restarts from the front after each removal, so a ".lua" formed by joining the remains
// goes too: "a.lu.luaa" becomes "a.lua", then "a". "UIEndPanel.lua.txt" becomes "UIEndPanel.txt".
std::string LuaChunkName(std::string assetName) {
  for (auto at = assetName.find(".lua"); at != std::string::npos; at = assetName.find(".lua")) assetName.erase(at, 4);
  return assetName;
}

namespace {
LuaBehaviourHttp::ScriptSource& ScriptSourceSlot() {
  static LuaBehaviourHttp::ScriptSource source;
  return source;
}
}  // namespace

engine::LuaVM& LuaBehaviourHttp::luaEnv() {
  static engine::LuaVM vm;
  return vm;
}
std::map<std::string, engine::LuaTable>& LuaBehaviourHttp::scenvs() {
  static std::map<std::string, engine::LuaTable> envs;
  return envs;
}
std::map<std::string, LuaScriptText>& LuaBehaviourHttp::luascs() {
  static std::map<std::string, LuaScriptText> scripts;
  return scripts;
}

void LuaBehaviourHttp::SetScriptSource(ScriptSource source) { ScriptSourceSlot() = std::move(source); }

void LuaBehaviourHttp::Init() {
  std::optional<std::string> text;
  // A source that is set replaces the store entirely: a name it does not know is not looked up in
  // FrameLuaManager.
  if (ScriptSourceSlot()) {
    text = ScriptSourceSlot()(LuaName);
  } else if (FrameLuaManager* scripts = FrameLuaManager::Instance()) {
    if (const std::string* verified = scripts->GetLua(LuaName)) text = *verified;
  }
  if (!text) {
    engine::Log::Error("LuaBehaviourHttp on \"" + (gameObject() ? gameObject()->name() : std::string()) +
                       "\": the script \"" + LuaName + "\" is not among the loaded scripts; left unbound");
    return;
  }
  // Errors in a downloaded script name it by the name it was stored under.
  BindLua({LuaName, *text});
}

void LuaBehaviourHttp::BindLua(const LuaScriptText& value) {
  // Written back to the field, so a later change of LuaName alone does not move this behaviour to
  // another environment.
  if (EnvName.empty()) EnvName = LuaName;
  // A different text bound later under the same EnvName is ignored, and the stored one runs again,
  // until the process reset empties the map.
  auto& scripts = luascs();
  // The first script bound under a name stays that environment's script.
  auto script = scripts.try_emplace(EnvName, value).first;
  auto& envs = scenvs();
  auto env = envs.find(EnvName);
  if (env == envs.end()) env = envs.emplace(EnvName, luaEnv().NewEnvironment()).first;
  // Must be set before the stopped() test, which looks at env_. A script stopped in an earlier
  // scene is thus caught before its chunk runs again.
  env_ = env->second;
  if (stopped()) {
    engine::Log::Error("Script \"" + EnvName + "\" on \"" + gameObject()->name() +
                       "\" is not bound: it was stopped for good earlier");
    return;
  }
  // Set before the chunk runs, so its top-level code can use `self`. Where behaviours share an
  // environment, `self` is the one bound last.
  env_.Set("self", this);
  if (luaEnv().DoString(script->second.text, script->second.name, env_).stopped) {
    Stop();
    return;
  }
  // Fetched only now because running the chunk is what defines these functions. The hooks are held
  // as values: if the script assigns a new "update" later, this behaviour keeps calling the old
  // one.
  engine::LuaFunction loaded = Fetch("loaded");
  luaUpdate = Fetch("update");
  luaOnDestroy = Fetch("ondestroy");
  // Set ahead of "loaded", so IsBound already answers true inside it. A later stop does not clear
  // the flag; stopped() tells that.
  bound_ = true;
  if (loaded && loaded.CallResults().stopped) {
    Stop();
    return;
  }
  BindFunc();
}

// False before the first binding, when env_ is still empty.
bool LuaBehaviourHttp::stopped() const { return env_ && luaEnv().IsStopped(env_); }

void LuaBehaviourHttp::Stop() const {
  // The mark sits on the environment, so other behaviours sharing it stop as well; each of them
  // logs its own message once.
  luaEnv().StopEnvironment(env_);
  if (reportedStop_) return;
  reportedStop_ = true;
  engine::Log::Error("Script \"" + (EnvName.empty() ? LuaName : EnvName) + "\" on \"" +
                     (gameObject() ? gameObject()->name() : std::string()) +
                     "\" is stopped for good: it ran past its bounds; its hooks are no longer called");
}

engine::LuaFunction LuaBehaviourHttp::Fetch(const char* name) const {
  if (!env_) return {};
  return env_.Get<engine::LuaFunction>(name).value_or(engine::LuaFunction{});
}

void LuaBehaviourHttp::WarnMissing(const char* name) const {
  engine::Log::Warning("\"" + (EnvName.empty() ? LuaName : EnvName) + "\" defines no function \"" + name +
                       "\"; the call is skipped");
}

// An empty `fn` is refused like a missing button. Each successful call adds another listener, so
// wiring the same button twice makes one click run both functions.
bool LuaBehaviourHttp::AddClick(const std::string& path, engine::LuaFunction fn) {
  engine::Transform* t = transform() ? transform()->Find(path) : nullptr;
  engine::Button* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (!button || !fn) {
    engine::Log::Error("\"" + (EnvName.empty() ? LuaName : EnvName) + "\": no button \"" + path + "\" under \"" +
                       gameObject()->name() + "\" to listen to");
    return false;
  }
  button->onClick.AddListener([fn] { fn.Call(); });
  return true;
}

// luaUpdate stays set after a stop. stopped() is therefore tested first on every frame, which
// keeps the script from being called, and the repeated Stop stays silent.
void LuaBehaviourHttp::Update() {
  if (!luaUpdate) return;
  // A script stopped through another of its functions (a click, a timer) stops here too.
  if (stopped() || luaUpdate.CallResultsWithin(kUpdateBudget).stopped) Stop();
}

// OffFunc runs last and also for stopped or unbound scripts, so derived classes can count on it
// for their clean-up. The environment itself stays in scenvs for the next binding under its name.
void LuaBehaviourHttp::OnDestroy() {
  if (luaOnDestroy && !stopped() && luaOnDestroy.CallResults().stopped) Stop();
  luaUpdate = {};
  luaOnDestroy = {};
  OffFunc();
}

namespace {
template <typename Panel>
void BindPanel(const char* objectName) {
  engine::GameObject* go = engine::GameObject::Find(objectName);
  Panel* panel = go ? go->GetComponent<Panel>() : nullptr;
  if (!panel) {
    engine::Log::Error(std::string("the scene has no \"") + objectName + "\" panel to bind its script to");
    return;
  }
  // Each scene load brings a new panel object, so Init runs the chunk again in the environment
  // kept from the previous load.
  panel->Init();
}

// The start panel's script ("UIStartPanel" on "StartPanel") is bound after every load of
// "Start", the end panel's ("UIEndPanel" on "EndPanel") after every load of "End".
[[maybe_unused]] const bool kPanelScriptsBound =
    (GameSceneManager::WhenLoaded("Start")->AddLasting([] { BindPanel<UIStartPanel>("StartPanel"); }),
     GameSceneManager::WhenLoaded("End")->AddLasting([] { BindPanel<UIEndPanel>("EndPanel"); }), true);
}  // namespace

// The VM outlives the reset, so its instruction limit has to be put back explicitly. The null
// source makes Init read from FrameLuaManager again.
ARENA_PROCESS_RESET("the script environments") {
  LuaBehaviourHttp::scenvs().clear();
  LuaBehaviourHttp::luascs().clear();
  LuaBehaviourHttp::luaEnv().SetInstructionLimit(engine::LuaVMOptions{}.instructionLimit);
  LuaBehaviourHttp::SetScriptSource(nullptr);
}

}  // namespace game

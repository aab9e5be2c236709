#pragma once
// Script-bound behaviours: a component that runs one downloaded Lua script on behalf of its
// object. The script runs in an environment table where the behaviour is `self` and unknown
// names fall back to the globals; it may define "loaded" (after its chunk ran), "update" (every
// frame) and "ondestroy". Derived behaviours fetch further named functions and forward native
// calls to them, which is how the panels, the WeChat adverts and the timer are driven.
//
// A script that runs past its bounds is stopped for good: the environment it runs in is marked,
// its hooks and forwarded functions are no longer called, and a later binding under the same
// environment name does not run it again. "update" runs every frame, so it has a budget of its
// own, small enough to leave the frame its time.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/script/LuaVM.h"

namespace game {

// A script's text and the name its errors are reported under.
struct LuaScriptText {
  std::string name;  // the chunk name: the asset's name without ".lua" (empty for downloads)
  std::string text;
};

// The chunk name of a text asset: its name with every ".lua" removed.
std::string LuaChunkName(std::string assetName);

class LuaBehaviourHttp : public engine::Component {
 public:
  // Instructions one call of "update" may run: a few milliseconds of the frame.
  static constexpr std::uint64_t kUpdateBudget = 1'000'000;

  // The script's name in the downloaded script store.
  std::string LuaName;
  // The shared environment's name; empty means LuaName.
  std::string EnvName;
  engine::LuaFunction luaUpdate;
  engine::LuaFunction luaOnDestroy;

  // One VM for this kind and every class derived from it, made on first use, kept for the process.
  static engine::LuaVM& luaEnv();
  // Environment tables and the script each runs, by environment name; kept for the process.
  static std::map<std::string, engine::LuaTable>& scenvs();
  static std::map<std::string, LuaScriptText>& luascs();

  // Where Init finds a downloaded script's text by name; nothing when the name is unknown.
  // Unset, it is the verified script store (FrameLuaManager).
  using ScriptSource = std::function<std::optional<std::string>(const std::string&)>;
  static void SetScriptSource(ScriptSource source);

  // Binds the downloaded script named LuaName. A script that is not in the store is logged and
  // leaves the behaviour unbound.
  void Init();
  void BindLua(const LuaScriptText& value);
  bool bound() const { return bound_; }
  // Its script was stopped for good.
  bool stopped() const;
  const engine::LuaTable& environment() const { return env_; }

  // For scripts: runs `fn` on every click of the button below this behaviour's object at
  // `path` ("btnStart", "Bar/btnOk"); false (and logged) when there is no such button.
  bool AddClick(const std::string& path, engine::LuaFunction fn);

  void Update() override;
  void OnDestroy() override;

 protected:
  // Runs at the end of every binding; derived classes fetch their functions here.
  virtual void BindFunc() {}
  // Runs when the object is destroyed.
  virtual void OffFunc() {}
  // The named function of the bound environment (empty when the script has none).
  engine::LuaFunction Fetch(const char* name) const;
  // Calls a fetched function; one the script does not define is logged as a warning naming
  // the behaviour and the function, and does nothing.
  template <typename... A>
  engine::LuaResults Forward(const engine::LuaFunction& fn, const char* name, const A&... args) const {
    if (stopped()) return {};
    if (!fn) {
      WarnMissing(name);
      return {};
    }
    engine::LuaResults r = fn.CallResults(args...);
    if (r.stopped) Stop();
    return r;
  }

 private:
  void WarnMissing(const char* name) const;
  // Marks the script stopped and says so, once for this behaviour.
  void Stop() const;
  mutable bool reportedStop_ = false;
  engine::LuaTable env_;
  bool bound_ = false;
};

// The start and end panels: bound each time their scene loads, their scripts wire the buttons.
class UIStartPanel : public LuaBehaviourHttp {};
class UIEndPanel : public LuaBehaviourHttp {};

}  // namespace game

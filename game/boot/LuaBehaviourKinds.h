#pragma once
// The script-bound behaviours that bring their own script (a text asset) instead of a
// downloaded one. Each kind has a VM of its own, a new environment per binding, and ticks its
// VM at most once a second however many behaviours it serves. A script stopped for running past
// its bounds is let go as LuaBehaviourHttp lets its scripts go.
#include <string>

#include "engine/core/Component.h"
#include "engine/script/LuaVM.h"
#include "game/boot/LuaBehaviourHttp.h"

namespace game {

// What one kind shares between its behaviours.
struct LuaKindState {
  engine::LuaVM luaEnv;
  float lastGCTime = 0.0f;
  int vmTicks = 0;  // VM ticks so far, for the development overlay and tests
};

class LuaBehaviourOwn : public engine::Component {
 public:
  static constexpr float GCInterval = 1.0f;

  engine::LuaFunction luaUpdate;
  engine::LuaFunction luaOnDestroy;
  engine::LuaTable scriptEnv;
  LuaScriptText luaScript;

  void BindLua(const LuaScriptText& value);
  void Update() override;
  void OnDestroy() override;
  bool stopped() const;

 protected:
  virtual LuaKindState& Kind() const = 0;
  virtual void BindFunc() {}
  virtual void OffFunc() {}
  // Loads the text asset at `resourcePath` and binds it; a missing asset is logged.
  void BindAsset(const std::string& resourcePath);

 private:
  void Stop();
  bool reportedStop_ = false;
};

// Script from the asset reference `luaAddres`, bound when the object starts.
class LuaBehaviourAddres : public LuaBehaviourOwn {
 public:
  std::string luaAddres;
  static LuaKindState& State();
  void Start() override;

 protected:
  LuaKindState& Kind() const override { return State(); }
};

// Script from `luaAddres`, loaded and bound when Init is called.
class LuaBehaviourAddresInit : public LuaBehaviourOwn {
 public:
  std::string luaAddres;
  static LuaKindState& State();
  void Init();

 protected:
  LuaKindState& Kind() const override { return State(); }
};

// Script handed to BindLua by its caller.
class LuaBehaviourHttpAwake : public LuaBehaviourOwn {
 public:
  std::string LuaName;
  static LuaKindState& State();

 protected:
  LuaKindState& Kind() const override { return State(); }
};

// Script from the text asset `localtext` on the object, bound when the object starts.
class LuaBehaviourLocal : public LuaBehaviourOwn {
 public:
  std::string localtext;
  static LuaKindState& State();
  void Start() override;

 protected:
  LuaKindState& Kind() const override { return State(); }
};

}  // namespace game

#pragma once
// Handles on values that live inside a Lua VM (tables, functions), a value type for anything a
// script hands back, and the rules by which native values cross into Lua and back.
//
//   LuaTable env = vm.NewEnvironment();
//   env.Set("self", behaviour);
//   vm.DoString(code, "startpanel", env);
//   if (auto update = env.Get<LuaFunction>("update")) update->Call();
//   std::optional<bool> canTouch = env.Get<LuaFunction>("CanTouch")->Call<bool>("");
//
// Every failure (a script error, a missing function, a value of the wrong kind) is written to
// the engine log and returned as an empty result; nothing here throws to the caller.
#include "engine/script/LuaCall.h"
#include "engine/script/LuaConvert.h"
#include "engine/script/LuaRef.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaType.h"
#include "engine/script/LuaValue.h"

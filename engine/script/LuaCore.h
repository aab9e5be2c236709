#pragma once
// Private to the script module: the state behind a VM and its handles.
//
// Lua raises errors with longjmp (the library is built as C), which would skip the destructors
// of C++ frames in between. So Lua code only ever runs inside lua_pcall started from native code
// (LuaEntry), a native function called from Lua catches everything and raises its Lua error
// only after its C++ objects are gone, and an allocation may fail only while Lua code runs:
// inside native code (LuaNativeScope) the memory bound is not enforced, so no API call made
// there can unwind.
#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/script/LuaBindings.h"

namespace engine::detail {

// A bound class as one VM holds it, with the members of its bases folded in.
struct LuaClassRuntime {
  std::string name;
  std::map<std::string, LuaFieldBinding, std::less<>> fields;
  std::map<std::string, LuaStaticFieldBinding, std::less<>> staticFields;
  int metatableRef = LUA_NOREF;
};

struct LuaCore : std::enable_shared_from_this<LuaCore> {
  ~LuaCore() { Close(); }

  lua_State* L = nullptr;  // the main thread; null once closed
  // The thread running now: a coroutine while it is inside native code, else the main thread.
  lua_State* current = nullptr;

  std::size_t memoryInUse = 0;
  std::size_t memoryLimit = 0;
  bool allocationMayFail = false;

  std::uint64_t instructionLimit = 0;
  std::int64_t instructionsLeft = 0;

  int depth = 0;  // protected calls from native code in progress
  bool closePending = false;
  std::string warning;  // a warning being assembled from its pieces

  std::vector<std::unique_ptr<LuaClassRuntime>> classes;
  std::unordered_map<std::type_index, LuaClassRuntime*> byType;
  int genericMetaRef = LUA_NOREF;

  static LuaCore& Of(lua_State* L) { return **static_cast<LuaCore**>(lua_getextraspace(L)); }
  void Close();
  // After a protected call: closes the VM if it was disposed while the call ran.
  void AfterEntry() {
    if (depth == 0 && closePending) Close();
  }
};

class LuaEntry {
 public:
  explicit LuaEntry(LuaCore& core) : core_(core), mayFail_(core.allocationMayFail) {
    if (core.depth++ == 0) core.instructionsLeft = static_cast<std::int64_t>(core.instructionLimit);
    core.allocationMayFail = true;
  }
  ~LuaEntry() {
    core_.allocationMayFail = mayFail_;
    --core_.depth;
  }
  LuaEntry(const LuaEntry&) = delete;
  LuaEntry& operator=(const LuaEntry&) = delete;

 private:
  LuaCore& core_;
  bool mayFail_;
};

class LuaNativeScope {
 public:
  LuaNativeScope(LuaCore& core, lua_State* L) : core_(core), mayFail_(core.allocationMayFail), current_(core.current) {
    core.allocationMayFail = false;
    core.current = L;
  }
  ~LuaNativeScope() {
    core_.allocationMayFail = mayFail_;
    core_.current = current_;
  }
  LuaNativeScope(const LuaNativeScope&) = delete;
  LuaNativeScope& operator=(const LuaNativeScope&) = delete;

 private:
  LuaCore& core_;
  bool mayFail_;
  lua_State* current_;
};

inline bool Open(const std::shared_ptr<LuaCore>& core) { return core && core->L; }
// The thread native code works on now.
inline lua_State* Current(const std::shared_ptr<LuaCore>& core) { return core->current ? core->current : core->L; }

// The message handler of every protected call: Lua's message with a traceback.
int LuaMessageHandler(lua_State* L);
// The error message at `index`, as text.
std::string LuaErrorText(lua_State* L, int index);
// Makes the metatables of native functions and objects, and the tables of the bound classes.
void InstallLuaBindings(LuaCore& core, const LuaBindings& bindings);
// The type of the value at `index`, telling bound objects from other userdata.
LuaType LuaTypeAt(lua_State* L, int index);

}  // namespace engine::detail

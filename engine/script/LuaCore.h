#pragma once
// Private to the script module: the state behind a VM and its handles.
//
// Lua raises errors with longjmp (the library is built as C), which would skip the destructors
// of C++ frames in between. So Lua code only ever runs inside lua_pcall started from native code
// (LuaEntry), a native function called from Lua catches everything and raises its Lua error
// only after its C++ objects are gone, and an allocation may fail only while Lua code runs:
// inside native code (LuaNativeScope) the memory bound is not enforced, so no API call made
// there can unwind.
//
// A call from native code that runs past its bounds (instructions, time, or the game stopping)
// is stopped: the count hook raises the stop on every instruction from then on, in every thread
// it reaches, so no pcall in the script can hold it, and the call unwinds to the native caller.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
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
  // The budget of the outermost call now running, for messages.
  std::uint64_t callBudget = 0;

  // The wall-clock bound of one outermost call, read from `clock`; zero: no bound.
  std::chrono::nanoseconds timeLimit{0};
  std::function<std::chrono::steady_clock::time_point()> clock;
  std::chrono::steady_clock::time_point deadline;
  // The clock is read again once `instructionsLeft` has come down to this.
  std::int64_t clockDue = 0;

  // Set when the running call has been stopped; cleared when it has unwound to native code.
  bool stopping = false;
  std::string stopReason;

  int depth = 0;  // protected calls from native code in progress
  bool closePending = false;
  std::string warning;  // a warning being assembled from its pieces

  std::vector<std::unique_ptr<LuaClassRuntime>> classes;
  std::unordered_map<std::type_index, LuaClassRuntime*> byType;
  int genericMetaRef = LUA_NOREF;
  // The environments of scripts that were stopped, as keys of a table with weak keys.
  int stoppedRef = LUA_NOREF;

  static LuaCore& Of(lua_State* L) { return **static_cast<LuaCore**>(lua_getextraspace(L)); }
  void Close();
  // After a protected call: closes the VM if it was disposed while the call ran.
  void AfterEntry() {
    if (depth == 0 && closePending) Close();
  }
};

// Starts the bounds of a call from native code when it is the outermost one; nested calls
// share them. `budget` replaces the VM's instruction limit for that call (0: the VM's).
void BeginOutermostCall(LuaCore& core, std::uint64_t budget);
// After the outermost call: a stop is over once it has unwound this far.
void EndOutermostCall(LuaCore& core);

class LuaEntry {
 public:
  explicit LuaEntry(LuaCore& core, std::uint64_t budget = 0) : core_(core), mayFail_(core.allocationMayFail) {
    if (core.depth++ == 0) BeginOutermostCall(core, budget);
    core.allocationMayFail = true;
  }
  ~LuaEntry() {
    core_.allocationMayFail = mayFail_;
    if (--core_.depth == 0) EndOutermostCall(core_);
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

// Charges `work` steps done inside a C function to the running call, as instructions, and
// checks its bounds: raises the stop (a Lua error; it does not return) when one is passed.
// Work `coming` is charged before it is done, and the call is also stopped when it could not
// be done in the time left. Only for C code with nothing of its own to unwind.
void ChargeWork(lua_State* L, std::int64_t work, bool coming = false);
// Bytes a library function copies or scans in about the time of one instruction.
constexpr std::int64_t kBytesPerInstruction = 16;

// The functions of the standard library whose work grows faster than their input, replaced by
// ones that charge it: string.find, match, gmatch and gsub, and table.move. The others whose
// work grows with what they handle (string.upper on megabytes, table.sort, table.concat, ...)
// are charged by that size before they run and by the size of what they return. Script code
// that would run with the count hook off, where nothing could stop it, is kept out:
// setmetatable refuses "__gc" (finalizers), and xpcall's message handler is passed by during a
// stop.
void InstallBoundedLibrary(lua_State* L);

// Pushes the environment the Lua function at `index` reads its globals from (its _ENV) and
// gives true; gives false, pushing nothing, for a C function or one that reads no globals.
bool PushEnvironmentOf(lua_State* L, int index);
// Marks the table at `index` as the environment of a stopped script (never the globals).
void MarkStopped(LuaCore& core, lua_State* L, int index);
// The table at `index` is the environment of a stopped script.
bool IsStoppedEnvironment(LuaCore& core, lua_State* L, int index);

// The message handler of every protected call: Lua's message with a traceback.
int LuaMessageHandler(lua_State* L);
// The error message at `index`, as text.
std::string LuaErrorText(lua_State* L, int index);
// Makes the metatables of native functions and objects, and the tables of the bound classes.
void InstallLuaBindings(LuaCore& core, const LuaBindings& bindings);
// The type of the value at `index`, telling bound objects from other userdata.
LuaType LuaTypeAt(lua_State* L, int index);

}  // namespace engine::detail

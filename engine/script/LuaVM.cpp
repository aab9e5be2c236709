#include "engine/script/LuaVM.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "engine/core/ProcessState.h"
#include "engine/log/Log.h"
#include "engine/script/LuaCore.h"

namespace engine {

using detail::LuaCore;
using detail::LuaEntry;

namespace {

// The count hook runs every this many instructions.
constexpr int kHookInterval = 1000;
// No machine runs more instructions (or copies more bytes per instruction's worth) than this.
constexpr std::int64_t kInstructionsPerNanosecond = 4;
// The watchdog reads its clock each time this much work (in instructions) has been charged, so
// a library call that handles megabytes reads it at once, and a plain loop every 16 hooks.
constexpr std::int64_t kClockWork = 16 * kHookInterval;

// Set from anywhere, a signal handler included: every running call stops.
std::atomic<bool> g_interrupted{false};
// A signal handler may only touch atomics that are lock-free, so a platform where this one needs a
// lock fails to build.
static_assert(std::atomic<bool>::is_always_lock_free);

// A test that interrupts leaves the next one as it found it.
[[maybe_unused]] const bool kInterruptReset =
    ProcessState::OnReset("the script interrupt", [] { LuaVM::ResumeAfterInterrupt(); });

// Lua's allocator, which keeps memoryInUse in step with each block. For a new block Lua passes a
// type tag in osize, not a size, so the old size counts as 0 when ptr is null.
void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* core = static_cast<LuaCore*>(ud);
  size_t old = ptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    core->memoryInUse -= old;
    return nullptr;
  }
  // Lua assumes that shrinking a block cannot fail, so the limit refuses growth alone. With a
  // limit of 1000 and 900 in use, growing a block from 100 to 200 gives exactly 1000 and passes;
  // growing it to 250 gives 1050 and is refused, with the old block and the count untouched.
  if (core->allocationMayFail && core->memoryLimit && nsize > old &&
      core->memoryInUse - old + nsize > core->memoryLimit)
    return nullptr;
  void* p = std::realloc(ptr, nsize);
  if (p) core->memoryInUse = core->memoryInUse - old + nsize;
  return p;
}

void CountHook(lua_State* L, lua_Debug*);

// Raises the stop where the script is now (`level` 0 in the hook, 1 in a library function).
// From here on the hook runs on every instruction of this thread, so each instruction after a
// pcall that caught it raises it again.
[[noreturn]] void RaiseStop(lua_State* L, LuaCore& core, int level) {
  lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
  // luaL_where pushes the "chunk:line: " prefix, which lua_concat joins with the reason into one
  // message.
  luaL_where(L, level);
  lua_pushstring(L, core.stopReason.c_str());
  lua_concat(L, 2);
  lua_error(L);
  std::abort();  // lua_error does not return
}

// True when the running call has passed a bound, with the reason kept for the stop. `coming`
// is work charged before it is done: a call that could not finish it within the time left,
// even at a pace faster than any machine's, is stopped before it starts.
bool PastBounds(LuaCore& core, std::int64_t coming = 0) noexcept {
  try {
    if (g_interrupted.load(std::memory_order_relaxed)) {
      core.stopReason = "script was stopped: the game is quitting";
      return true;
    }
    if (core.callBudget && core.instructionsLeft < 0) {
      core.stopReason = Str("script ran longer than its limit of ", core.callBudget, " instructions and was stopped");
      return true;
    }
    if (core.timeLimit.count() > 0 && core.instructionsLeft <= core.clockDue) {
      core.clockDue = core.instructionsLeft - kClockWork;
      if (core.clock() + std::chrono::nanoseconds(coming / kInstructionsPerNanosecond) > core.deadline) {
        core.stopReason = Str("script ran longer than its time limit of ",
                              std::chrono::duration<double>(core.timeLimit).count(), " s and was stopped");
        return true;
      }
    }
  } catch (...) {
    core.stopReason = "script was stopped";
    return true;
  }
  return false;
}

// Charges the interval that has just passed to the budget. The interval belongs to one Lua thread,
// while the budget in the core is shared by every coroutine of the call.
void CountHook(lua_State* L, lua_Debug*) {
  LuaCore& core = LuaCore::Of(L);
  // Comes first so that another coroutine of a stopping call, still on the long interval, joins
  // the stop at its next tick.
  if (core.stopping) RaiseStop(L, core, 0);
  // Read before the interval is put back, so a thread still at 1 is charged 1 and not 1000.
  const int count = lua_gethookcount(L);
  // A thread that raised a stop earlier goes back to the usual interval.
  if (count != kHookInterval) lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInterval);
  core.instructionsLeft -= count;
  if (PastBounds(core)) {
    // Set before raising, because RaiseStop leaves through lua_error and nothing after it runs.
    core.stopping = true;
    RaiseStop(L, core, 0);
  }
}

// Every Lua call runs under lua_pcall, so this means a bug in this module.
int Panic(lua_State* L) {
  const char* msg = lua_tostring(L, -1);
  Log::Error(Str("Lua: unprotected error: ", msg ? msg : "?"));
  std::abort();
}

// Lua hands over a warning in pieces, with tocont nonzero while more follow. They gather in
// core->warning and are logged as one line: "a" then a final "b" logs "Lua warning: ab".
void Warn(void* ud, const char* message, int tocont) noexcept {
  auto* core = static_cast<LuaCore*>(ud);
  try {
    // Control messages ("@on", "@off") switch nothing here: warnings always reach the log.
    if (core->warning.empty() && !tocont && message[0] == '@') return;
    core->warning += message;
    if (!tocont) {
      Log::Warning("Lua warning: " + core->warning);
      core->warning.clear();
    }
  } catch (...) {
    core->warning.clear();
  }
}

// Swallows exceptions, since its caller Print is run by Lua and none may unwind through Lua's
// frames; a line that cannot be logged is dropped.
void LogPrinted(const char* text, size_t len) noexcept {
  try {
    Log::Info("Lua: " + std::string(text, len));
  } catch (...) {
  }
}

// print(...) writes one info line to the engine log.
int Print(lua_State* L) {
  int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&b, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&b);
  }
  luaL_pushresult(&b);
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  // Writing megabytes to the log takes its time like any other work of the script.
  detail::ChargeWork(L, static_cast<std::int64_t>(len / detail::kBytesPerInstruction), true);
  LogPrinted(s, len);
  return 0;
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode held to "t": text chunks only.
int LoadText(lua_State* L) {
  // Compiling is charged by the size of the text.
  if (lua_type(L, 1) == LUA_TSTRING)
    detail::ChargeWork(L, static_cast<std::int64_t>(lua_rawlen(L, 1) / detail::kBytesPerInstruction), true);
  int n = lua_gettop(L);
  if (n < 3) {
    lua_settop(L, 3);
    n = 3;
  }
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  return lua_gettop(L);
}

// Runs under the constructor's lua_pcall, so an error raised while opening a library comes back as
// a status there.
int OpenSafeLibraries(lua_State* L) {
  static const luaL_Reg libs[] = {
      {LUA_GNAME, luaopen_base},        {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
      {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},    {LUA_UTF8LIBNAME, luaopen_utf8},
  };
  for (const luaL_Reg& lib : libs) {
    luaL_requiref(L, lib.name, lib.func, 1);
    lua_pop(L, 1);
  }
  lua_pushglobaltable(L);
  for (const char* name : {"dofile", "loadfile"}) {
    lua_pushnil(L);
    lua_setfield(L, -2, name);
  }
  // The original load stays on the stack, where lua_pushcclosure takes it as LoadText's upvalue;
  // the wrapper then takes over the name.
  lua_getfield(L, -1, "load");
  lua_pushcclosure(L, LoadText, 1);
  lua_setfield(L, -2, "load");
  lua_pushcfunction(L, Print);
  lua_setfield(L, -2, "print");
  // Bytecode is never loaded, so there is nothing to dump it for.
  lua_getfield(L, -1, LUA_STRLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  lua_settop(L, 0);
  detail::InstallBoundedLibrary(L);
  return 0;
}

// Gives core->current when it is set, which need not be the first thread, and core->L otherwise.
// Callers push and pop on that thread's stack.
lua_State* MainThread(const std::shared_ptr<LuaCore>& core) { return core->current ? core->current : core->L; }

}  // namespace

namespace detail {

void BeginOutermostCall(LuaCore& core, std::uint64_t budget) {
  core.callBudget = budget ? budget : core.instructionLimit;
  core.instructionsLeft = static_cast<std::int64_t>(core.callBudget);
  core.stopping = false;
  if (core.timeLimit.count() > 0) {
    core.deadline = core.clock() + core.timeLimit;
    core.clockDue = core.instructionsLeft - kClockWork;
  }
}

void EndOutermostCall(LuaCore& core) {
  if (!core.stopping) return;
  core.stopping = false;
  // Undoes the every-instruction hook on the first thread. A coroutine left at 1 is put back by
  // CountHook at its own next tick.
  if (core.L) lua_sethook(core.L, CountHook, LUA_MASKCOUNT, kHookInterval);
}

void ChargeWork(lua_State* L, std::int64_t work, bool coming) {
  LuaCore& core = LuaCore::Of(L);
  if (core.depth == 0) return;  // a library function run by native code directly has no call to charge
  core.instructionsLeft -= work;
  if (core.stopping || PastBounds(core, coming ? work : 0)) {
    core.stopping = true;
    RaiseStop(L, core, 1);
  }
}

void LuaCore::Close() {
  if (!L) return;
  lua_State* state = L;
  // Frees every block through Allocate, which writes to this core, so the core must still be alive
  // here. The null L set next makes a second Close do nothing.
  lua_close(state);
  L = current = nullptr;
  closePending = false;
  byType.clear();
  classes.clear();
}

// Runs where the error was raised, before the stack unwinds, so the traceback still shows the
// calls. An error object without __tostring becomes text: error({}) gives "(error object is a
// table value)".
int LuaMessageHandler(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
      msg = lua_tostring(L, -1);
    else
      msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, msg, 1);
  return 1;
}

// On true the environment is left pushed for the caller to pop; on false the stack is as before.
// The search goes by name because _ENV can sit at any upvalue position, and a function that uses
// no globals has none.
bool PushEnvironmentOf(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TFUNCTION || lua_iscfunction(L, index)) return false;
  index = lua_absindex(L, index);
  for (int i = 1;; ++i) {
    const char* name = lua_getupvalue(L, index, i);
    if (!name) return false;
    if (std::strcmp(name, "_ENV") == 0) return true;
    lua_pop(L, 1);
  }
}

void MarkStopped(LuaCore& core, lua_State* L, int index) {
  // Made absolute because the pushes below would shift a relative index.
  index = lua_absindex(L, index);
  if (core.stoppedRef == LUA_NOREF || lua_type(L, index) != LUA_TTABLE) return;
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  const bool globals = lua_rawequal(L, -1, index);
  lua_pop(L, 1);
  if (globals) return;  // the globals are every script's: only a call of them was stopped
  lua_rawgeti(L, LUA_REGISTRYINDEX, core.stoppedRef);
  lua_pushvalue(L, index);
  lua_pushboolean(L, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

bool IsStoppedEnvironment(LuaCore& core, lua_State* L, int index) {
  index = lua_absindex(L, index);
  if (core.stoppedRef == LUA_NOREF || lua_type(L, index) != LUA_TTABLE) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, core.stoppedRef);
  lua_pushvalue(L, index);
  // Marks are stored as true, so anything but nil means stopped.
  const bool stopped = lua_rawget(L, -2) != LUA_TNIL;
  lua_pop(L, 2);
  return stopped;
}

// Copies by length, so zero bytes inside the message survive, and the text outlives the popping of
// Lua's own string.
std::string LuaErrorText(lua_State* L, int index) {
  size_t len = 0;
  const char* s = lua_tolstring(L, index, &len);
  return s ? std::string(s, len) : std::string("(error without a message)");
}

}  // namespace detail

// Failure is logged, not thrown: core.L is then null and isOpen() says false.
LuaVM::LuaVM(LuaVMOptions options) : core_(std::make_shared<LuaCore>()) {
  LuaCore& core = *core_;
  core.memoryLimit = options.memoryLimit;
  core.instructionLimit = options.instructionLimit;
  core.timeLimit = options.timeLimit;
  core.clock = options.clock ? options.clock : [] { return std::chrono::steady_clock::now(); };
  // Allocate is called from here on with this pointer, so the limits are set beforehand and the
  // core keeps one address on the heap.
  lua_State* L = lua_newstate(Allocate, &core);
  if (!L) {
    Log::Error("Lua: cannot create a VM: out of memory");
    return;
  }
  core.L = core.current = L;
  *static_cast<LuaCore**>(lua_getextraspace(L)) = &core;
  lua_atpanic(L, Panic);
  lua_setwarnf(L, Warn, &core);
  lua_pushcfunction(L, OpenSafeLibraries);
  if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
    Log::Error("Lua: cannot open the libraries: " + detail::LuaErrorText(L, -1));
    core.Close();
    return;
  }
  detail::InstallLuaBindings(core, options.bindings ? *options.bindings : LuaBindings::Instance());
  // Builds the table of stopped environments. Its weak keys let an environment be collected once
  // nothing else holds it, and its mark goes with it.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  core.stoppedRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // The hook also runs without an instruction bound: it is where the watchdog and an
  // interrupt are heard.
  lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInterval);
}

LuaVM::~LuaVM() { Dispose(); }

// Turns false as soon as Dispose is called, even while a running script still keeps the state
// open.
bool LuaVM::isOpen() const { return core_->L && !core_->closePending; }

// Closing under a running script would free the stack it runs on, so at a depth above 0 the
// request is just noted.
void LuaVM::Dispose() {
  if (core_->depth > 0)
    core_->closePending = true;
  else
    core_->Close();
}

LuaTable LuaVM::Globals() const {
  if (!isOpen()) return {};
  lua_State* L = MainThread(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  // luaL_ref pops the table into a registry slot, which keeps it from being collected.
  return LuaTable(core_, luaL_ref(L, LUA_REGISTRYINDEX));
}

LuaTable LuaVM::NewTable() const {
  if (!isOpen()) return {};
  lua_State* L = MainThread(core_);
  lua_newtable(L);
  return LuaTable(core_, luaL_ref(L, LUA_REGISTRYINDEX));
}

bool LuaVM::SetMetaTable(const LuaTable& table, const LuaTable& meta) const {
  // A reference is a number in one VM's registry; used in another VM it would name some unrelated
  // value.
  if (!isOpen() || !table.valid() || table.core_ != core_ || (meta.valid() && meta.core_ != core_)) {
    Log::Error("Lua: SetMetaTable needs a table of this VM");
    return false;
  }
  lua_State* L = MainThread(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, table.ref_);
  if (meta.valid())
    lua_rawgeti(L, LUA_REGISTRYINDEX, meta.ref_);
  else
    lua_pushnil(L);
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
  return true;
}

LuaTable LuaVM::NewEnvironment() const {
  LuaTable env = NewTable();
  LuaTable meta = NewTable();
  // A closed VM gives two empty tables, and so an empty environment.
  if (!env || !meta) return {};
  lua_State* L = MainThread(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, meta.ref_);
  lua_pushliteral(L, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  SetMetaTable(env, meta);
  return env;
}

// The message handler sits at base + 1 and the chunk above it, where its results replace it: with
// base 0 and three results, they are at 2, 3 and 4.
LuaResults LuaVM::DoString(std::string_view code, std::string_view chunkName, const LuaTable& env) const {
  LuaResults r;
  if (!isOpen() || (env.valid() && env.core_ != core_)) {
    r.error = isOpen() ? "the environment table belongs to another VM" : "the Lua VM is closed";
    Log::Error(Str("Lua: cannot run '", chunkName, "': ", r.error));
    return r;
  }
  lua_State* L = MainThread(core_);
  int base = lua_gettop(L);
  if (IsStopped(env)) {
    r.stopped = true;
    r.error = Str("'", chunkName, "' is not run: its script was stopped earlier");
    Log::Error("Lua: " + r.error);
    return r;
  }
  lua_pushcfunction(L, detail::LuaMessageHandler);
  // "=" keeps the name as it is in messages: "startpanel:3: ...".
  std::string name = "=" + std::string(chunkName.empty() ? "(unnamed)" : chunkName);
  int status;
  {
    LuaEntry entry(*core_);
    status = luaL_loadbufferx(L, code.data(), code.size(), name.c_str(), "t");
  }
  if (status == LUA_OK) {
    if (env.valid()) {
      // _ENV is the first upvalue of a freshly loaded chunk. lua_setupvalue pops the table only
      // when it succeeds, hence the pop otherwise.
      lua_rawgeti(L, LUA_REGISTRYINDEX, env.ref_);
      if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    LuaEntry entry(*core_);
    status = lua_pcall(L, 0, LUA_MULTRET, base + 1);
    // Read while the entry is still in scope, because EndOutermostCall clears the flag.
    r.stopped = status != LUA_OK && core_->stopping;
  }
  // Leaves the stack balanced, so the error message is still on top for LuaErrorText.
  if (r.stopped) StopEnvironment(env);
  if (status != LUA_OK) {
    r.error = detail::LuaErrorText(L, -1);
    Log::Error("Lua: " + r.error);
  } else {
    r.ok = true;
    LuaStack s(L);
    for (int i = base + 2; i <= lua_gettop(L); ++i) r.values.push_back(s.ToValue(i));
  }
  lua_settop(L, base);
  core_->AfterEntry();
  return r;
}

// An empty handle is never stopped, so chunks run in the globals are not refused here.
bool LuaVM::IsStopped(const LuaTable& environment) const {
  if (!isOpen() || !environment.valid() || environment.core_ != core_) return false;
  lua_State* L = MainThread(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, environment.ref_);
  const bool stopped = detail::IsStoppedEnvironment(*core_, L, -1);
  lua_pop(L, 1);
  return stopped;
}

void LuaVM::StopEnvironment(const LuaTable& environment) const {
  if (!isOpen() || !environment.valid() || environment.core_ != core_) return;
  lua_State* L = MainThread(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, environment.ref_);
  detail::MarkStopped(*core_, L, -1);
  lua_pop(L, 1);
}

// BeginOutermostCall copies the limit into callBudget, so a call already running keeps its old
// bound.
void LuaVM::SetInstructionLimit(std::uint64_t instructions) { core_->instructionLimit = instructions; }

void LuaVM::Tick() {
  if (!isOpen() || core_->depth > 0) return;
  // Only the engine's own finalizers run here: scripts cannot set any.
  lua_gc(core_->L, LUA_GCSTEP, 0);
}

// Relaxed order is enough, as the flag guards no other data.
void LuaVM::InterruptAll() noexcept { g_interrupted.store(true, std::memory_order_relaxed); }
bool LuaVM::interrupted() noexcept { return g_interrupted.load(std::memory_order_relaxed); }
void LuaVM::ResumeAfterInterrupt() noexcept { g_interrupted.store(false, std::memory_order_relaxed); }

std::size_t LuaVM::memoryInUse() const { return core_->memoryInUse; }

}  // namespace engine

#include "engine/script/LuaVM.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/script/LuaCore.h"

namespace engine {

using detail::LuaCore;
using detail::LuaEntry;

namespace {

// The count hook runs every this many instructions.
constexpr int kHookInterval = 1000;

void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* core = static_cast<LuaCore*>(ud);
  size_t old = ptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    core->memoryInUse -= old;
    return nullptr;
  }
  if (core->allocationMayFail && core->memoryLimit && nsize > old &&
      core->memoryInUse - old + nsize > core->memoryLimit)
    return nullptr;
  void* p = std::realloc(ptr, nsize);
  if (p) core->memoryInUse = core->memoryInUse - old + nsize;
  return p;
}

void CountHook(lua_State* L, lua_Debug*) {
  LuaCore& core = LuaCore::Of(L);
  core.instructionsLeft -= kHookInterval;
  if (core.instructionsLeft < 0) {
    // Level 0 is the Lua function being run: a hook has no call frame of its own.
    luaL_where(L, 0);
    lua_pushfstring(L, "script ran longer than its limit of %I instructions",
                    static_cast<lua_Integer>(core.instructionLimit));
    lua_concat(L, 2);
    lua_error(L);
  }
}

// Every Lua call runs under lua_pcall, so this means a bug in this module.
int Panic(lua_State* L) {
  const char* msg = lua_tostring(L, -1);
  Log::Error(Str("Lua: unprotected error: ", msg ? msg : "?"));
  std::abort();
}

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
  LogPrinted(s, len);
  return 0;
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode held to "t": text chunks only.
int LoadText(lua_State* L) {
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
  lua_getfield(L, -1, "load");
  lua_pushcclosure(L, LoadText, 1);
  lua_setfield(L, -2, "load");
  lua_pushcfunction(L, Print);
  lua_setfield(L, -2, "print");
  // Bytecode is never loaded, so there is nothing to dump it for.
  lua_getfield(L, -1, LUA_STRLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  return 0;
}

lua_State* MainThread(const std::shared_ptr<LuaCore>& core) { return core->current ? core->current : core->L; }

}  // namespace

namespace detail {

void LuaCore::Close() {
  if (!L) return;
  lua_State* state = L;
  lua_close(state);
  L = current = nullptr;
  closePending = false;
  byType.clear();
  classes.clear();
}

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

std::string LuaErrorText(lua_State* L, int index) {
  size_t len = 0;
  const char* s = lua_tolstring(L, index, &len);
  return s ? std::string(s, len) : std::string("(error without a message)");
}

}  // namespace detail

LuaVM::LuaVM(LuaVMOptions options) : core_(std::make_shared<LuaCore>()) {
  LuaCore& core = *core_;
  core.memoryLimit = options.memoryLimit;
  core.instructionLimit = options.instructionLimit;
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
  if (core.instructionLimit) lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInterval);
}

LuaVM::~LuaVM() { Dispose(); }

bool LuaVM::isOpen() const { return core_->L && !core_->closePending; }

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
  return LuaTable(core_, luaL_ref(L, LUA_REGISTRYINDEX));
}

LuaTable LuaVM::NewTable() const {
  if (!isOpen()) return {};
  lua_State* L = MainThread(core_);
  lua_newtable(L);
  return LuaTable(core_, luaL_ref(L, LUA_REGISTRYINDEX));
}

bool LuaVM::SetMetaTable(const LuaTable& table, const LuaTable& meta) const {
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

LuaResults LuaVM::DoString(std::string_view code, std::string_view chunkName, const LuaTable& env) const {
  LuaResults r;
  if (!isOpen() || (env.valid() && env.core_ != core_)) {
    r.error = isOpen() ? "the environment table belongs to another VM" : "the Lua VM is closed";
    Log::Error(Str("Lua: cannot run '", chunkName, "': ", r.error));
    return r;
  }
  lua_State* L = MainThread(core_);
  int base = lua_gettop(L);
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
      lua_rawgeti(L, LUA_REGISTRYINDEX, env.ref_);
      if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    LuaEntry entry(*core_);
    status = lua_pcall(L, 0, LUA_MULTRET, base + 1);
  }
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

void LuaVM::Tick() {
  if (!isOpen() || core_->depth > 0) return;
  // Finalizers that scripts set run here; they get a fresh budget like any call.
  core_->instructionsLeft = static_cast<std::int64_t>(core_->instructionLimit);
  lua_gc(core_->L, LUA_GCSTEP, 0);
}

std::size_t LuaVM::memoryInUse() const { return core_->memoryInUse; }

}  // namespace engine

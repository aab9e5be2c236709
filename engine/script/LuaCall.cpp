// Protected calls and field accesses from native code into Lua.
#include "engine/script/LuaCall.h"

#include "engine/log/Log.h"
#include "engine/script/LuaCore.h"

namespace engine {

using detail::Current;
using detail::LuaCore;
using detail::LuaEntry;
using detail::Open;

namespace {

// Runs as a C function inside lua_pcall, with the table at index 1 and the key at index 2. The
// lookup may enter an __index metamethod, and an error raised there unwinds to that lua_pcall and
// not through C++ frames.
int GetField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int SetField(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

}  // namespace

namespace detail {

// Leaves the stack as handler at base_ + 1, a copy of the function at base_ + 2 and the function
// to call at base_ + 3, and the other methods index by this layout. Every early return leaves
// ready_ false with nothing left pushed, so callers must test ready() before pushing arguments.
LuaCall::LuaCall(const LuaRef& function, std::uint64_t budget) : core_(function.core_), budget_(budget) {
  if (!function.valid()) {
    error_ = core_ ? "attempt to call into a closed Lua VM" : "attempt to call a missing Lua function";
    Log::Error("Lua: " + error_);
    return;
  }
  lua_State* L = Current(core_);
  stack_ = LuaStack(L);
  if (!lua_checkstack(L, 40)) {
    error_ = "Lua stack overflow";
    Log::Error("Lua: " + error_);
    return;
  }
  base_ = lua_gettop(L);
  lua_pushcfunction(L, LuaMessageHandler);
  // A copy stays below the call, to name the function in messages about its results.
  lua_rawgeti(L, LUA_REGISTRYINDEX, function.ref_);
  if (PushEnvironmentOf(L, -1)) {
    const bool stopped = IsStoppedEnvironment(*core_, L, -1);
    lua_pop(L, 1);
    if (stopped) {
      lua_Debug ar;
      // With ">" lua_getinfo takes the function from the top of the stack and pops it, so only the
      // handler remains for the lua_settop below. That reset is needed here because the destructor
      // does nothing while ready_ is false.
      lua_getinfo(L, ">S", &ar);
      error_ =
          Str("the function at ", ar.short_src, ":", ar.linedefined, " is not called: its script was stopped earlier");
      Log::Error("Lua: " + error_);
      stopped_ = true;
      lua_settop(L, base_);
      return;
    }
  }
  lua_pushvalue(L, -1);
  ready_ = true;
}

// The stack is restored before AfterEntry, which may close a VM whose disposal was put off during
// the call. The Open test covers a state that is already gone.
LuaCall::~LuaCall() {
  if (!ready_) return;
  if (Open(core_)) lua_settop(Current(core_), base_);
  core_->AfterEntry();
}

bool LuaCall::Run(int nresults) {
  lua_State* L = Current(core_);
  // Everything above the three fixed slots is an argument. With base_ 5 they take 6, 7 and 8, so
  // two arguments put the top at 10 and nargs is 10 - 5 - 3 = 2.
  int nargs = lua_gettop(L) - base_ - 3;
  int status;
  {
    LuaEntry entry(*core_, budget_);
    status = lua_pcall(L, nargs, nresults < 0 ? LUA_MULTRET : nresults, base_ + 1);
    // Read while the entry is still alive, because leaving the outermost LuaEntry ends the stop.
    // The status test keeps a call that returned normally from counting as stopped.
    stopped_ = status != LUA_OK && core_->stopping;
  }
  // lua_pcall consumed the function at base_ + 3, but the copy at base_ + 2 survives and leads to
  // its environment. Once that is marked, the constructor refuses later calls to functions sharing
  // it.
  if (stopped_ && PushEnvironmentOf(L, base_ + 2)) {
    MarkStopped(*core_, L, -1);
    lua_pop(L, 1);
  }
  if (status != LUA_OK) {
    error_ = LuaErrorText(L, -1);
    Log::Error("Lua: " + error_);
    return false;
  }
  return true;
}

void LuaCall::ReportResultType(const std::string& message) {
  lua_State* L = Current(core_);
  // lua_getinfo pops what it inspects, so it is given a duplicate and the result stays on top.
  lua_pushvalue(L, base_ + 2);
  lua_Debug ar;
  lua_getinfo(L, ">S", &ar);
  error_ = Str("result of the function at ", ar.short_src, ":", ar.linedefined, ": ", message);
  Log::Error("Lua: " + error_);
}

LuaResults LuaCall::TakeResults() {
  LuaResults r;
  r.ok = true;
  lua_State* L = Current(core_);
  // Results replace the called function and its arguments, so the first one sits at base_ + 3. A
  // call that returned nothing gives an empty list with ok still true.
  for (int i = base_ + 3; i <= lua_gettop(L); ++i) r.values.push_back(stack_.ToValue(i));
  return r;
}

LuaFieldAccess::LuaFieldAccess(const LuaTable& table) : core_(table.core_) {
  if (!table.valid()) {
    Log::Error(core_ ? "Lua: field access in a closed Lua VM" : "Lua: field access on a missing table");
    return;
  }
  lua_State* L = Current(core_);
  stack_ = LuaStack(L);
  if (!lua_checkstack(L, 10)) {
    Log::Error("Lua: stack overflow");
    return;
  }
  base_ = lua_gettop(L);
  lua_pushcfunction(L, LuaMessageHandler);
  lua_rawgeti(L, LUA_REGISTRYINDEX, table.ref_);
  ready_ = true;
}

LuaFieldAccess::~LuaFieldAccess() {
  if (!ready_) return;
  if (Open(core_)) lua_settop(Current(core_), base_);
  core_->AfterEntry();
}

// Expects GetField or SetField on the stack with its nargs arguments above it. A successful read
// leaves one value on top for ReadNil and As; a failure pops the error message, so nothing extra
// remains.
bool LuaFieldAccess::Access(bool write, int nargs) {
  lua_State* L = Current(core_);
  int status;
  {
    LuaEntry entry(*core_);
    status = lua_pcall(L, nargs, write ? 0 : 1, base_ + 1);
  }
  if (status != LUA_OK) {
    Log::Error(Str("Lua: ", write ? "writing" : "reading", " field '", key_, "': ", LuaErrorText(L, -1)));
    lua_pop(L, 1);
    return false;
  }
  return true;
}

namespace {
void PushKey(lua_State* L, std::string_view key) { lua_pushlstring(L, key.data(), key.size()); }
void PushKey(lua_State* L, long long index) { lua_pushinteger(L, static_cast<lua_Integer>(index)); }
std::string KeyText(std::string_view key) { return std::string(key); }
std::string KeyText(long long index) { return std::to_string(index); }
}  // namespace

template <typename K>
bool LuaFieldAccess::ReadKey(K key) {
  if (!ready_) return false;
  lua_State* L = Current(core_);
  key_ = KeyText(key);
  lua_pushcfunction(L, GetField);
  lua_pushvalue(L, base_ + 2);
  PushKey(L, key);
  return Access(false, 2);
}

template <typename K>
bool LuaFieldAccess::WriteKey(K key) {
  // The value must already be on top, and ready() must have been checked by the caller, since it
  // isn't tested here. With base_ 0 the table is at 2 and the value at 3; the function, table, key
  // and value copy then go to 4 through 7, giving SetField its three arguments in order.
  lua_State* L = Current(core_);
  key_ = KeyText(key);
  int value = lua_gettop(L);
  lua_pushcfunction(L, SetField);
  lua_pushvalue(L, base_ + 2);
  PushKey(L, key);
  lua_pushvalue(L, value);
  return Access(true, 3);
}

bool LuaFieldAccess::Read(std::string_view key) { return ReadKey(key); }
bool LuaFieldAccess::Read(long long index) { return ReadKey(index); }
bool LuaFieldAccess::Write(std::string_view key) { return WriteKey(key); }
bool LuaFieldAccess::Write(long long index) { return WriteKey(index); }

bool LuaFieldAccess::ReadNil() const { return lua_isnil(Current(core_), -1); }

void LuaFieldAccess::ReportFieldType(const std::string& message) {
  Log::Error(Str("Lua: field '", key_, "': ", message));
}

}  // namespace detail

}  // namespace engine

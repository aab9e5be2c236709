// Registry handles on Lua values: any value, tables and functions.
#include "engine/script/LuaRef.h"

#include "engine/log/Log.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaCore.h"

namespace engine {

using detail::Current;
using detail::LuaCore;
using detail::Open;

// luaL_ref takes a new registry slot for the same value, so each handle can release its own number
// without freeing another's. When the source is invalid, ref_ keeps its default of -2, which is
// LUA_NOREF.
LuaRef::LuaRef(const LuaRef& other) : core_(other.core_) {
  if (other.valid()) {
    lua_State* L = Current(core_);
    lua_rawgeti(L, LUA_REGISTRYINDEX, other.ref_);
    ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  }
}

LuaRef::LuaRef(LuaRef&& other) noexcept : core_(std::move(other.core_)), ref_(other.ref_) { other.ref_ = LUA_NOREF; }

LuaRef& LuaRef::operator=(const LuaRef& other) {
  if (this != &other) *this = LuaRef(other);
  return *this;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
  if (this != &other) {
    // The old slot is released before core_ and ref_ are overwritten, since both are needed to
    // find it.
    Dispose();
    core_ = std::move(other.core_);
    ref_ = other.ref_;
    other.ref_ = LUA_NOREF;
  }
  return *this;
}

LuaRef::~LuaRef() { Dispose(); }

// Real references are positive, so ref_ > 0 turns away both LUA_NOREF (-2) and LUA_REFNIL (-1).
bool LuaRef::valid() const { return Open(core_) && ref_ > 0; }

void LuaRef::Dispose() {
  if (valid()) luaL_unref(Current(core_), LUA_REGISTRYINDEX, ref_);
  ref_ = LUA_NOREF;
  core_.reset();
}

bool LuaRef::operator==(const LuaRef& other) const {
  // Two invalid handles are equal, and a valid one never equals an invalid one.
  if (!valid() || !other.valid()) return valid() == other.valid();
  if (core_ != other.core_) return false;
  lua_State* L = Current(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, other.ref_);
  bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

LuaType LuaTable::TypeOf(std::string_view key) const {
  detail::LuaFieldAccess access(*this);
  if (!access.Read(key)) return LuaType::Nil;
  return access.stack().TypeAt(-1);
}

long long LuaTable::Length() const {
  if (!valid()) return 0;
  lua_State* L = Current(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  auto n = static_cast<long long>(lua_rawlen(L, -1));
  lua_pop(L, 1);
  return n;
}

std::vector<std::pair<LuaValue, LuaValue>> LuaTable::Pairs() const {
  std::vector<std::pair<LuaValue, LuaValue>> out;
  if (!valid()) return out;
  lua_State* L = Current(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  int table = lua_gettop(L);
  LuaStack s(L);
  lua_pushnil(L);
  while (lua_next(L, table)) {
    // lua_next needs the key unchanged. ToValue reads a number key as a number, not through
    // lua_tolstring, which would turn it into a string in place.
    out.emplace_back(s.ToValue(-2), s.ToValue(-1));
    // Only the value goes; lua_next takes the key to find the following pair.
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return out;
}

std::string LuaFunction::Describe() const {
  if (!valid()) return "missing function";
  lua_State* L = Current(core_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  lua_Debug ar;
  // The '>' makes lua_getinfo pop the function, so no lua_pop follows.
  lua_getinfo(L, ">S", &ar);
  if (ar.what && std::string_view(ar.what) == "C") return "native function";
  return Str("function at ", ar.short_src, ":", ar.linedefined);
}

}  // namespace engine

// Registry handles on Lua values, and the protected calls and field accesses made through them.
#include "engine/log/Log.h"
#include "engine/script/LuaCore.h"

namespace engine {

using detail::LuaCore;
using detail::LuaEntry;

namespace {

bool Open(const std::shared_ptr<LuaCore>& core) { return core && core->L; }

// The thread native code works on now.
lua_State* Current(const std::shared_ptr<LuaCore>& core) { return core->current ? core->current : core->L; }

int GetField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

int SetField(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

}  // namespace

const char* LuaTypeName(LuaType type) {
  switch (type) {
    case LuaType::Nil:
      return "nil";
    case LuaType::Boolean:
      return "boolean";
    case LuaType::Number:
      return "number";
    case LuaType::String:
      return "string";
    case LuaType::Table:
      return "table";
    case LuaType::Function:
      return "function";
    case LuaType::Object:
      return "object";
    case LuaType::Other:
      return "other";
  }
  return "?";
}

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
    Dispose();
    core_ = std::move(other.core_);
    ref_ = other.ref_;
    other.ref_ = LUA_NOREF;
  }
  return *this;
}

LuaRef::~LuaRef() { Dispose(); }

bool LuaRef::valid() const { return Open(core_) && ref_ > 0; }

void LuaRef::Dispose() {
  if (valid()) luaL_unref(Current(core_), LUA_REGISTRYINDEX, ref_);
  ref_ = LUA_NOREF;
  core_.reset();
}

bool LuaRef::operator==(const LuaRef& other) const {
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
    out.emplace_back(s.ToValue(-2), s.ToValue(-1));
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
  lua_getinfo(L, ">S", &ar);
  if (ar.what && std::string_view(ar.what) == "C") return "native function";
  return Str("function at ", ar.short_src, ":", ar.linedefined);
}

LuaType LuaValue::type() const {
  switch (v_.index()) {
    case 1:
      return LuaType::Boolean;
    case 2:
    case 3:
      return LuaType::Number;
    case 4:
      return LuaType::String;
    case 5:
      return std::get<LuaTable>(v_).valid() ? LuaType::Table : LuaType::Nil;
    case 6:
      return std::get<LuaFunction>(v_).valid() ? LuaType::Function : LuaType::Nil;
    case 7:
      return std::get<ObjectRef<Object>>(v_) ? LuaType::Object : LuaType::Nil;
    default:
      return LuaType::Nil;
  }
}

std::optional<double> LuaValue::AsNumber() const {
  if (auto* i = std::get_if<long long>(&v_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v_)) return *d;
  return std::nullopt;
}

Object* LuaValue::AsObject() const {
  auto* o = std::get_if<ObjectRef<Object>>(&v_);
  return o ? o->get() : nullptr;
}

namespace detail {

LuaCall::LuaCall(const LuaRef& function) : core_(function.core_) {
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
  lua_pushvalue(L, -1);
  ready_ = true;
}

LuaCall::~LuaCall() {
  if (!ready_) return;
  if (Open(core_)) lua_settop(Current(core_), base_);
  core_->AfterEntry();
}

bool LuaCall::Run(int nresults) {
  lua_State* L = Current(core_);
  int nargs = lua_gettop(L) - base_ - 3;
  int status;
  {
    LuaEntry entry(*core_);
    status = lua_pcall(L, nargs, nresults < 0 ? LUA_MULTRET : nresults, base_ + 1);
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

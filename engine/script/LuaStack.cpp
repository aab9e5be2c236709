// Native values on the Lua stack: conversions, native functions scripts call, and engine
// objects as userdata holding a weak reference.
#include <new>
#include <set>

#include "engine/log/Log.h"
#include "engine/script/LuaCore.h"

namespace engine {

using detail::LuaClassRuntime;
using detail::LuaCore;
using detail::LuaNativeScope;

namespace {

// Registry keys: their addresses are the keys.
const char kNativeMetaKey = 0;
// PushBoxMetatable stores true under this key, and ToBox looks for it to tell an engine object
// from other userdata.
const char kBoxKey = 0;

// Lives inside a userdata that is upvalue 1 of the CallNative closure, so it lasts as long as the
// Lua function does.
struct NativeEntry {
  LuaNative fn;
  std::string name;
};

// An engine object as a script holds it. `raw` only identifies the object (for ==); it is
// never followed once `ref` reads as destroyed.
struct Box {
  Object* raw;
  ObjectRef<Object> ref;
  LuaClassRuntime* cls;
};

lua_State* State(void* s) { return static_cast<lua_State*>(s); }

// Gives null for anything that is not an engine object. The metatable and the marker are both
// popped before index is used again, so a negative index still means the same slot.
Box* ToBox(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
  bool isBox = lua_rawgetp(L, -1, &kBoxKey) == LUA_TBOOLEAN;
  lua_pop(L, 2);
  return isBox ? static_cast<Box*>(lua_touserdata(L, index)) : nullptr;
}

// Pushes "chunk:line: message" for the Lua code that called the running native function.
void PushErrorAt(lua_State* L, std::string_view message) {
  luaL_where(L, 1);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
}

// Runs `body` as the native side of a call from Lua: no C++ exception leaves it, and on
// failure the message is pushed and -1 returned so that the caller raises it after this
// frame is gone.
// `assigning` marks a field write, whose value is no numbered argument to the script.
template <typename Body>
int Guarded(lua_State* L, const std::string& name, Body&& body, bool assigning = false) noexcept {
  // The scope ends when this function returns, before the caller raises the error. Raising it in
  // here could jump over the destructors of the scope and of whatever body holds.
  LuaNativeScope scope(LuaCore::Of(L), L);
  try {
    return body();
  } catch (const LuaTypeError& e) {
    try {
      // The same failure reads differently by origin. A wrong second argument gives "bad argument
      // #2 to 'name' (number expected, got string)", a field write gives "bad value for 'name'
      // (...)", and an index of zero or below, which is relative to the top or no argument, gives
      // just "name: ...".
      if (assigning)
        PushErrorAt(L, Str("bad value for '", name, "' (", e.what(), ")"));
      else if (e.index() > 0)
        PushErrorAt(L, Str("bad argument #", e.index(), " to '", name, "' (", e.what(), ")"));
      else
        PushErrorAt(L, Str(name, ": ", e.what()));
    } catch (...) {
      lua_pushliteral(L, "error in a native function");
    }
  } catch (const std::exception& e) {
    try {
      PushErrorAt(L, Str(name, ": ", e.what()));
    } catch (...) {
      lua_pushliteral(L, "error in a native function");
    }
  } catch (...) {
    lua_pushliteral(L, "unknown error in a native function");
  }
  return -1;
}

int CallNative(lua_State* L) {
  auto* e = static_cast<NativeEntry*>(lua_touserdata(L, lua_upvalueindex(1)));
  int n = Guarded(L, e->name, [&] {
    LuaStack s(L);
    return e->fn(s);
  });
  // lua_error does not return. By now the LuaStack and the lambda are gone, and only plain
  // pointers and an int remain in this frame.
  return n < 0 ? lua_error(L) : n;
}

// Runs the destructor in place, which frees the std::function and the name; the memory itself
// belongs to Lua.
int CollectNative(lua_State* L) {
  static_cast<NativeEntry*>(lua_touserdata(L, 1))->~NativeEntry();
  return 0;
}

int CollectBox(lua_State* L) {
  static_cast<Box*>(lua_touserdata(L, 1))->~Box();
  return 0;
}

// PushObject makes a new userdata on each push, so one object may be held by several boxes, and
// this is what makes them equal with ==. Table keys ignore __eq, so two boxes of one object are
// still two different keys.
int BoxEquals(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  lua_pushboolean(L, a && b && a->raw == b->raw);
  return 1;
}

int BoxToString(lua_State* L) {
  Box* box = ToBox(L, 1);
  const char* cls = box && box->cls ? box->cls->name.c_str() : "object";
  Object* o = box ? box->ref.get() : nullptr;
  if (o)
    lua_pushfstring(L, "%s: %s", cls, o->name().c_str());
  else
    lua_pushfstring(L, "%s (destroyed)", cls);
  return 1;
}

// The type check comes before lua_tolstring, so a number key is neither looked up nor turned into
// a string on the stack. A null cls, as generic objects have, gives no field.
const LuaFieldBinding* FindField(const LuaClassRuntime* cls, lua_State* L, int keyIndex) {
  if (!cls || lua_type(L, keyIndex) != LUA_TSTRING) return nullptr;
  size_t len = 0;
  const char* key = lua_tolstring(L, keyIndex, &len);
  auto it = cls->fields.find(std::string_view(key, len));
  return it == cls->fields.end() ? nullptr : &it->second;
}

const char* ClassName(const LuaClassRuntime* cls) { return cls ? cls->name.c_str() : "object"; }

// obj.key: a method (upvalue 1 holds them), else a field; a destroyed object's fields read as nil.
int IndexBox(lua_State* L) {
  lua_pushvalue(L, 2);
  // lua_rawget replaces the copied key with the method or nil. Methods are looked up first, so a
  // method hides a field of the same name.
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  auto* cls = static_cast<LuaClassRuntime*>(lua_touserdata(L, lua_upvalueindex(2)));
  const LuaFieldBinding* field = FindField(cls, L, 2);
  if (!field) {
    luaL_where(L, 1);
    // luaL_tolstring leaves its own string on the stack under the formatted message. It is removed
    // so that lua_concat joins just the position and the message.
    lua_pushfstring(L, "%s has no member '%s'", ClassName(cls), luaL_tolstring(L, 2, nullptr));
    lua_remove(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
  }
  Box* box = ToBox(L, 1);
  Object* o = box ? box->ref.get() : nullptr;
  if (!o) {
    lua_pushnil(L);
    return 1;
  }
  // A field was found, so the key is a string and lua_tostring can't be null here. The temporary
  // name is destroyed at the end of this statement, before lua_error can jump past it.
  int n = Guarded(L, std::string(ClassName(cls)) + "." + lua_tostring(L, 2), [&] {
    LuaStack s(L);
    field->get(*o, s);
    return 1;
  });
  return n < 0 ? lua_error(L) : n;
}

// obj.key = value, for fields that have a setter.
int NewIndexBox(lua_State* L) {
  auto* cls = static_cast<LuaClassRuntime*>(lua_touserdata(L, lua_upvalueindex(1)));
  const LuaFieldBinding* field = FindField(cls, L, 2);
  Box* box = ToBox(L, 1);
  Object* o = box ? box->ref.get() : nullptr;
  // The first problem that applies wins, so writing a read-only field of a destroyed object
  // reports "read-only". The order also keeps field->set from being read through a null field.
  // Each format takes the class name and the key.
  const char* problem = !field        ? "%s has no field '%s'"
                        : !field->set ? "%s.%s is read-only"
                        : !o          ? "cannot set %s.%s: the object was destroyed"
                                      : nullptr;
  if (problem) {
    luaL_where(L, 1);
    lua_pushfstring(L, problem, ClassName(cls), luaL_tolstring(L, 2, nullptr));
    lua_remove(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
  }
  int n = Guarded(
      L, std::string(ClassName(cls)) + "." + lua_tostring(L, 2),
      [&] {
        LuaStack s(L);
        // __newindex receives the object, the key and the value, so the value is at index 3.
        field->set(*o, s, 3);
        return 0;
      },
      true);
  return n < 0 ? lua_error(L) : 0;
}

const LuaStaticFieldBinding* FindStaticField(const LuaClassRuntime* cls, lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) return nullptr;
  size_t len = 0;
  const char* key = lua_tolstring(L, 2, &len);
  auto it = cls->staticFields.find(std::string_view(key, len));
  return it == cls->staticFields.end() ? nullptr : &it->second;
}

// Lua calls __index only for keys the class table lacks, so static functions stored in that table
// are found without coming here, and they hide a static field of the same name.
int IndexClass(lua_State* L) {
  auto* cls = static_cast<LuaClassRuntime*>(lua_touserdata(L, lua_upvalueindex(1)));
  const LuaStaticFieldBinding* field = FindStaticField(cls, L);
  if (!field) return luaL_error(L, "%s has no member '%s'", cls->name.c_str(), luaL_tolstring(L, 2, nullptr));
  int n = Guarded(L, cls->name + "." + lua_tostring(L, 2), [&] {
    LuaStack s(L);
    field->get(s);
    return 1;
  });
  return n < 0 ? lua_error(L) : n;
}

int NewIndexClass(lua_State* L) {
  auto* cls = static_cast<LuaClassRuntime*>(lua_touserdata(L, lua_upvalueindex(1)));
  const LuaStaticFieldBinding* field = FindStaticField(cls, L);
  // Both formats take the class name and then the key, so one argument list serves an unknown
  // field and a read-only one.
  if (!field || !field->set)
    return luaL_error(L, field ? "%s.%s is read-only" : "%s has no field '%s'", cls->name.c_str(),
                      luaL_tolstring(L, 2, nullptr));
  int n = Guarded(
      L, cls->name + "." + lua_tostring(L, 2),
      [&] {
        LuaStack s(L);
        field->set(s, 3);
        return 0;
      },
      true);
  return n < 0 ? lua_error(L) : 0;
}

void SetFunction(lua_State* L, int table, const char* key, lua_CFunction fn, int upvalues = 0) {
  // Made absolute while the upvalues are still on the stack, so a relative index must count them:
  // with one upvalue pushed above the table, callers pass -2. lua_pushcclosure then pops the
  // upvalues, which would shift a relative index.
  table = lua_absindex(L, table);
  lua_pushcclosure(L, fn, upvalues);
  lua_setfield(L, table, key);
}

// The metatable of a class's objects; leaves it on the stack.
void PushBoxMetatable(lua_State* L, LuaClassRuntime* cls, const LuaClassBinding* const* chain, size_t chainLength) {
  lua_newtable(L);
  int mt = lua_gettop(L);
  lua_pushboolean(L, 1);
  lua_rawsetp(L, mt, &kBoxKey);
  lua_pushstring(L, ClassName(cls));
  lua_setfield(L, mt, "__name");
  // Scripts may not swap an object's metatable.
  lua_pushstring(L, ClassName(cls));
  // From a script, setmetatable then fails and getmetatable gives this name. lua_getmetatable in
  // ToBox ignores the field and still sees the real table.
  lua_setfield(L, mt, "__metatable");
  SetFunction(L, mt, "__gc", CollectBox);
  SetFunction(L, mt, "__eq", BoxEquals);
  SetFunction(L, mt, "__tostring", BoxToString);

  lua_newtable(L);  // the methods, base classes first so that a derived class overrides
  LuaStack s(L);
  // The chain is derived first, so it is walked backwards: with three classes i takes 2, 1, 0 and
  // the derived class writes last. A length of 0 skips the loop, so the null chain of the generic
  // metatable is never read.
  for (size_t i = chainLength; i-- > 0;)
    for (auto& [name, fn] : chain[i]->methods) {
      // Inherited methods are wrapped again under the derived class's name, which is the one error
      // messages show.
      s.PushNative(fn, std::string(ClassName(cls)) + ":" + name);
      lua_setfield(L, -2, name.c_str());
    }
  // IndexBox expects the methods table as upvalue 1 and cls as upvalue 2, so they are pushed in
  // that order. The pointer is not owned by Lua; cls must stay at this address while scripts can
  // reach the metatable.
  lua_pushlightuserdata(L, cls);
  SetFunction(L, mt, "__index", IndexBox, 2);
  lua_pushlightuserdata(L, cls);
  SetFunction(L, mt, "__newindex", NewIndexBox, 1);
}

// The global table at a dotted name, made along the way.
void PushClassTable(lua_State* L, const std::string& dotted) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  size_t start = 0;
  // For "ui.Panel" the first pass finds the dot at 2 and opens or makes "ui"; the second starts at
  // 3, finds no dot and leaves "Panel" on the stack. Raw access matters because "ui" may itself be
  // a bound class, whose __index and __newindex raise errors for unknown names. A value there that
  // is not a table is replaced.
  while (true) {
    size_t dot = dotted.find('.', start);
    std::string part = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    lua_pushlstring(L, part.data(), part.size());
    if (lua_rawget(L, -2) != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, part.data(), part.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
    lua_remove(L, -2);
    if (dot == std::string::npos) return;
    start = dot + 1;
  }
}

// Builds the runtime record and the metatable for objects first, then fills the global class
// table. The record is handed to core at the end, but its address is already held by the closures,
// so it must not be copied or recreated.
void InstallClass(LuaCore& core, const LuaBindings& bindings, const LuaClassBinding& binding) {
  lua_State* L = core.L;
  // The class and its bases, derived first; a cycle or a base that is not bound ends the chain.
  std::vector<const LuaClassBinding*> chain{&binding};
  std::set<const LuaClassBinding*> seen{&binding};
  while (auto baseType = bindings.BaseOf(*chain.back())) {
    const LuaClassBinding* base = bindings.Find(*baseType);
    if (!base || !seen.insert(base).second) break;
    chain.push_back(base);
  }

  auto cls = std::make_unique<LuaClassRuntime>();
  cls->name = binding.name;
  // The serialised fields first, so that a field bound by hand may stand in for one.
  cls->fields = LuaBindings::ReflectedFields(binding.type);
  // Bases go first and later entries overwrite earlier ones, so a derived class's field replaces
  // its base's, and either replaces a serialised one.
  for (size_t i = chain.size(); i-- > 0;) {
    for (auto& [name, f] : chain[i]->fields) cls->fields[name] = f;
    for (auto& [name, f] : chain[i]->staticFields) cls->staticFields[name] = f;
  }
  PushBoxMetatable(L, cls.get(), chain.data(), chain.size());
  cls->metatableRef = luaL_ref(L, LUA_REGISTRYINDEX);

  PushClassTable(L, binding.name);
  LuaStack s(L);
  // The static functions go in before the metatable is attached. Afterwards lua_setfield would
  // reach NewIndexClass, which refuses names that are not static fields.
  for (auto& [name, fn] : binding.statics) {
    s.PushNative(fn, binding.name + "." + name);
    lua_setfield(L, -2, name.c_str());
  }
  lua_newtable(L);
  lua_pushlightuserdata(L, cls.get());
  SetFunction(L, -2, "__index", IndexClass, 1);
  lua_pushlightuserdata(L, cls.get());
  SetFunction(L, -2, "__newindex", NewIndexClass, 1);
  lua_setmetatable(L, -2);
  lua_pop(L, 1);

  core.byType[binding.type] = cls.get();
  // Moving the unique_ptr leaves the record where it is, so the pointers in byType and in the
  // closures stay good, also when the vector grows.
  core.classes.push_back(std::move(cls));
}

std::string NameOfType(LuaCore& core, std::type_index type) {
  auto it = core.byType.find(type);
  return it == core.byType.end() ? "object" : it->second->name;
}

}  // namespace

namespace detail {

LuaType LuaTypeAt(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return LuaType::Nil;
    case LUA_TBOOLEAN:
      return LuaType::Boolean;
    case LUA_TNUMBER:
      return LuaType::Number;
    case LUA_TSTRING:
      return LuaType::String;
    case LUA_TTABLE:
      return LuaType::Table;
    case LUA_TFUNCTION:
      return LuaType::Function;
    case LUA_TUSERDATA:
      // Userdata without the box marker is reported as Other, not as an engine object.
      return ToBox(L, index) ? LuaType::Object : LuaType::Other;
    default:
      return LuaType::Other;
  }
}

// The metatable for native functions must be registered first: InstallClass calls PushNative,
// which fetches it, and without it CollectNative would not run for those functions.
void InstallLuaBindings(LuaCore& core, const LuaBindings& bindings) {
  lua_State* L = core.L;
  lua_newtable(L);
  SetFunction(L, -1, "__gc", CollectNative);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kNativeMetaKey);

  // Serves objects for which PushObject finds no bound class. It has no methods and no fields, so
  // reading a member raises an error, while ==, tostring and collection still work.
  PushBoxMetatable(L, nullptr, nullptr, 0);
  core.genericMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);

  for (auto& binding : bindings.classes()) InstallClass(core, bindings, *binding);
}

}  // namespace detail

int LuaStack::Top() const { return lua_gettop(State(state_)); }

LuaType LuaStack::TypeAt(int index) const { return detail::LuaTypeAt(State(state_), index); }

// An engine object is named by its class rather than as "userdata", and an absent argument reads
// as "no value". The index is kept in the exception for Guarded to number the argument.
void LuaStack::TypeMismatch(int index, const char* expected) const {
  lua_State* L = State(state_);
  const char* got = luaL_typename(L, index);
  if (Box* box = ToBox(L, index)) got = ClassName(box->cls);
  throw LuaTypeError(index, Str(expected, " expected, got ", got));
}

void LuaStack::ObjectMismatch(int index, std::type_index expected) const {
  std::string name = NameOfType(LuaCore::Of(State(state_)), expected);
  TypeMismatch(index, name.c_str());
}

bool LuaStack::ToBoolean(int index) const {
  lua_State* L = State(state_);
  if (lua_isnoneornil(L, index)) return false;
  if (lua_type(L, index) != LUA_TBOOLEAN) TypeMismatch(index, "boolean");
  return lua_toboolean(L, index) != 0;
}

// The type check keeps out numeric strings, which lua_tointegerx would convert. A float with a
// whole value passes: 3.0 gives 3, while 3.5 fails with "integer expected, got number".
long long LuaStack::ToInteger(int index) const {
  lua_State* L = State(state_);
  if (lua_type(L, index) != LUA_TNUMBER) TypeMismatch(index, "number");
  int isInteger = 0;
  lua_Integer v = lua_tointegerx(L, index, &isInteger);
  if (!isInteger) TypeMismatch(index, "integer");
  return v;
}

double LuaStack::ToNumber(int index) const {
  lua_State* L = State(state_);
  if (lua_type(L, index) != LUA_TNUMBER) TypeMismatch(index, "number");
  return lua_tonumber(L, index);
}

std::string LuaStack::ToString(int index) const {
  lua_State* L = State(state_);
  // Without this check lua_tolstring would accept a number and rewrite it as a string in its stack
  // slot.
  if (lua_type(L, index) != LUA_TSTRING) TypeMismatch(index, "string");
  size_t len = 0;
  const char* s = lua_tolstring(L, index, &len);
  // The explicit length keeps text with zero bytes whole.
  return std::string(s, len);
}

Object* LuaStack::ToObject(int index) const {
  lua_State* L = State(state_);
  if (lua_isnoneornil(L, index)) return nullptr;
  Box* box = ToBox(L, index);
  if (!box) TypeMismatch(index, "object");
  return box->ref.get();
}

Object* LuaStack::ToSelf(int index) const {
  lua_State* L = State(state_);
  Box* box = ToBox(L, index);
  // Calling with '.' instead of ':' leaves the first argument in place of the object, hence the
  // hint in the message.
  if (!box) TypeMismatch(index, "object (call methods with ':')");
  Object* o = box->ref.get();
  if (!o) throw LuaTypeError(index, Str("the ", ClassName(box->cls), " was destroyed"));
  return o;
}

std::pair<std::shared_ptr<LuaCore>, int> LuaStack::RefAt(int index, int type, const char* expected) const {
  lua_State* L = State(state_);
  if (lua_isnoneornil(L, index)) return {nullptr, LUA_NOREF};
  if (lua_type(L, index) != type) TypeMismatch(index, expected);
  // luaL_ref pops what it stores, so it is given a copy and the caller's stack stays as it was.
  // The returned reference must end up in a handle, which releases it.
  lua_pushvalue(L, index);
  return {LuaCore::Of(L).shared_from_this(), luaL_ref(L, LUA_REGISTRYINDEX)};
}

LuaTable LuaStack::ToTable(int index) const {
  auto [core, ref] = RefAt(index, LUA_TTABLE, "table");
  return core ? LuaTable(std::move(core), ref) : LuaTable();
}

LuaFunction LuaStack::ToFunction(int index) const {
  auto [core, ref] = RefAt(index, LUA_TFUNCTION, "function");
  return core ? LuaFunction(std::move(core), ref) : LuaFunction();
}

LuaValue LuaStack::ToValue(int index) const {
  lua_State* L = State(state_);
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      return LuaValue(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      // Integers and floats stay apart, so 3 comes back as a long long and 3.0 as a double.
      if (lua_isinteger(L, index)) return LuaValue(static_cast<long long>(lua_tointeger(L, index)));
      return LuaValue(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING:
      return LuaValue(ToString(index));
    case LUA_TTABLE:
      return LuaValue(ToTable(index));
    case LUA_TFUNCTION:
      return LuaValue(ToFunction(index));
    case LUA_TUSERDATA:
      if (Box* box = ToBox(L, index)) return LuaValue(box->ref.get());
      return {};
    default:
      return {};
  }
}

void LuaStack::PushNil() { lua_pushnil(State(state_)); }
void LuaStack::PushBoolean(bool b) { lua_pushboolean(State(state_), b ? 1 : 0); }
void LuaStack::PushInteger(long long i) { lua_pushinteger(State(state_), static_cast<lua_Integer>(i)); }
void LuaStack::PushNumber(double d) { lua_pushnumber(State(state_), static_cast<lua_Number>(d)); }
void LuaStack::PushString(std::string_view s) { lua_pushlstring(State(state_), s.data(), s.size()); }

void LuaStack::PushObject(Object* obj, std::type_index staticType) {
  lua_State* L = State(state_);
  if (!obj || !obj->life()->alive) {
    lua_pushnil(L);
    return;
  }
  LuaCore& core = LuaCore::Of(L);
  LuaClassRuntime* cls = nullptr;
  // Both lookups match the exact type. An object of an unbound subclass is pushed as staticType if
  // that is bound, even when a closer base is bound too.
  if (auto it = core.byType.find(std::type_index(typeid(*obj))); it != core.byType.end())
    cls = it->second;
  else if (auto st = core.byType.find(staticType); st != core.byType.end())
    cls = st->second;
  void* mem = lua_newuserdatauv(L, sizeof(Box), 0);
  // The box is constructed before it gets its metatable, so __gc can't run a destructor on raw
  // memory.
  new (mem) Box{obj, ObjectRef<Object>(obj), cls};
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls ? cls->metatableRef : core.genericMetaRef);
  lua_setmetatable(L, -2);
}

void LuaStack::PushNative(std::function<int(LuaStack&)> fn, std::string name) {
  lua_State* L = State(state_);
  void* mem = lua_newuserdatauv(L, sizeof(NativeEntry), 0);
  new (mem) NativeEntry{std::move(fn), std::move(name)};
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kNativeMetaKey);
  lua_setmetatable(L, -2);
  // Pops the userdata into upvalue 1, where CallNative looks for it.
  lua_pushcclosure(L, CallNative, 1);
}

void LuaStack::PushRef(const LuaRef& ref) {
  lua_State* L = State(state_);
  if (!ref.valid()) {
    lua_pushnil(L);
    return;
  }
  // A reference is just a slot number in one VM's registry; in another VM the same number could
  // name an unrelated value.
  if (ref.core_.get() != &LuaCore::Of(L)) {
    Log::Error("Lua: a value of one VM was passed to another; it reads as nil there");
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref.ref_);
}

void LuaStack::PushNewTable(int arraySize) {
  lua_State* L = State(state_);
  // Tables nested deeper than the stack allows fail the call instead of overrunning it.
  if (!lua_checkstack(L, 2)) throw LuaTypeError(Top(), "a value nested too deeply for the Lua stack");
  lua_createtable(L, arraySize, 0);
}
void LuaStack::SetItem(long long index) { lua_rawseti(State(state_), -2, static_cast<lua_Integer>(index)); }

void LuaStack::PushValue(const LuaValue& value) {
  std::visit(
      [this](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // Types are compared exactly, so a bool is not taken for an integer. Whatever is not named
        // falls to PushRef, which suits the table and function handles.
        if constexpr (std::is_same_v<V, std::monostate>)
          PushNil();
        else if constexpr (std::is_same_v<V, bool>)
          PushBoolean(v);
        else if constexpr (std::is_same_v<V, long long>)
          PushInteger(v);
        else if constexpr (std::is_same_v<V, double>)
          PushNumber(v);
        else if constexpr (std::is_same_v<V, std::string>)
          PushString(v);
        else if constexpr (std::is_same_v<V, ObjectRef<Object>>)
          PushObject(v.get(), typeid(Object));
        else
          PushRef(v);
      },
      value.v_);
}

namespace {
// The outermost table has depth 0, so 100 levels are accepted and the 101st throws. This limit is
// also what stops a table that contains itself.
constexpr int kMaxJsonDepth = 100;

Json TableToJson(const LuaStack& s, lua_State* L, int index, int depth);

Json ValueToJson(const LuaStack& s, lua_State* L, int index, int depth) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return nullptr;
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) != 0;
    case LUA_TNUMBER:
      if (lua_isinteger(L, index)) return static_cast<long long>(lua_tointeger(L, index));
      return static_cast<double>(lua_tonumber(L, index));
    case LUA_TSTRING:
      return s.ToString(index);
    case LUA_TTABLE:
      return TableToJson(s, L, index, depth);
    default:
      s.TypeMismatch(index, "plain data (nil, a boolean, a number, a string or a table of them)");
  }
}

Json TableToJson(const LuaStack& s, lua_State* L, int index, int depth) {
  if (depth >= kMaxJsonDepth) throw LuaTypeError(index, "a table nested too deeply (or in itself)");
  if (!lua_checkstack(L, 3)) throw LuaTypeError(index, "a value nested too deeply for the Lua stack");
  // The pushes below would shift a relative index such as the -1 that nested calls pass.
  index = lua_absindex(L, index);
  const auto length = static_cast<long long>(lua_rawlen(L, index));
  long long count = 0;
  bool stringKeys = true;
  lua_pushnil(L);
  // This first pass only counts entries and looks at key types. {10, 20, 30} gives count 3 and
  // length 3, a list; {a = 1} gives 1 and 0, an object; {10, 20, x = 1} gives 3 and 2 with number
  // keys present, so it throws.
  while (lua_next(L, index)) {
    ++count;
    if (lua_type(L, -2) != LUA_TSTRING) stringKeys = false;
    lua_pop(L, 1);
  }
  if (count == length) {  // a list (an empty table reads as an empty list)
    Json out = Json::array();
    for (long long i = 1; i <= length; ++i) {
      lua_rawgeti(L, index, static_cast<lua_Integer>(i));
      out.push_back(ValueToJson(s, L, -1, depth + 1));
      lua_pop(L, 1);
    }
    return out;
  }
  if (!stringKeys) throw LuaTypeError(index, "a table with both list items and other keys");
  Json out = Json::object();
  lua_pushnil(L);
  while (lua_next(L, index)) {
    size_t len = 0;
    // Every key is known to be a string by now, so lua_tolstring changes nothing and lua_next can
    // go on from it.
    const char* key = lua_tolstring(L, -2, &len);
    out[std::string(key, len)] = ValueToJson(s, L, -1, depth + 1);
    lua_pop(L, 1);
  }
  return out;
}
}  // namespace

Json LuaStack::ToJson(int index) const {
  lua_State* L = State(state_);
  const int top = lua_gettop(L);
  try {
    Json out = ValueToJson(*this, L, index, 0);
    lua_settop(L, top);
    return out;
  } catch (...) {
    // A throw from a nested table leaves the keys and values of each open level behind; resetting
    // the top drops them all.
    lua_settop(L, top);
    throw;
  }
}

// Each call leaves one value on the stack, which the array and object cases rely on when they
// store the result of a nested call.
void LuaStack::PushJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      PushBoolean(value.get<bool>());
      return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      PushInteger(value.get<long long>());
      return;
    case Json::value_t::number_float:
      PushNumber(value.get<double>());
      return;
    case Json::value_t::string:
      PushString(value.get_ref<const std::string&>());
      return;
    case Json::value_t::array: {
      PushNewTable(static_cast<int>(value.size()));
      long long i = 0;
      for (const Json& item : value) {
        PushJson(item);
        // The counter is raised before use, so the first item goes to index 1. A null item stores
        // nil and leaves a gap there.
        SetItem(++i);
      }
      return;
    }
    case Json::value_t::object: {
      PushNewTable();
      lua_State* L = State(state_);
      for (auto it = value.begin(); it != value.end(); ++it) {
        PushString(it.key());
        PushJson(it.value());
        // Takes the key and the value off and stores them in the table below. Storing nil adds
        // nothing, so a null member is simply absent from the table.
        lua_rawset(L, -3);
      }
      return;
    }
    default:
      PushNil();
  }
}

}  // namespace engine

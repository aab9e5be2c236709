#pragma once
// The native classes scripts may reach, by name: static functions, and for engine objects
// instance methods and fields. Only what is listed here is visible to a script.
//
//   ARENA_LUA_CLASS(GameSceneManager, "GameSceneManager") {
//     cls.Static("LoadScene", &GameSceneManager::LoadScene);
//   }
//   ARENA_LUA_CLASS(LuaTimerTicker, "LuaTimerTicker") {
//     cls.Static("Instance", &LuaTimerTicker::Instance)
//         .Method("onece", &LuaTimerTicker::onece)
//         .Field("isOpen", &LuaTimerTicker::isOpen);
//   }
//
// A script then writes GameSceneManager.LoadScene("Match") or LuaTimerTicker.Instance():onece(1, f).
// A VM takes its classes when it is created. For a component type the fields and the base that
// its ARENA_COMPONENT block registers serve scripts as well: they are not bound twice.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/script/Lua.h"

namespace engine {

// A native function as Lua calls it: reads its arguments from the stack, pushes its results
// and gives their number.
using LuaNative = std::function<int(LuaStack&)>;

struct LuaFieldBinding {
  std::function<void(Object&, LuaStack&)> get;
  std::function<void(Object&, LuaStack&, int)> set;  // empty for a read-only field
};

struct LuaStaticFieldBinding {
  std::function<void(LuaStack&)> get;
  std::function<void(LuaStack&, int)> set;
};

struct LuaClassBinding {
  LuaClassBinding(std::string n, std::type_index t) : name(std::move(n)), type(t) {}
  // The global name; dots make nested tables ("Game.Sound").
  std::string name;
  std::type_index type;
  std::optional<std::type_index> base;
  std::map<std::string, LuaNative, std::less<>> statics;
  std::map<std::string, LuaStaticFieldBinding, std::less<>> staticFields;
  std::map<std::string, LuaNative, std::less<>> methods;
  std::map<std::string, LuaFieldBinding, std::less<>> fields;
};

namespace detail {

template <typename... A>
struct LuaTypeList {};

template <typename F>
struct LuaFnTraits : LuaFnTraits<decltype(&F::operator())> {};
template <typename R, typename... A>
struct LuaFnTraits<R (*)(A...)> {
  using Ret = R;
  using Args = LuaTypeList<A...>;
};
template <typename R, typename C, typename... A>
struct LuaFnTraits<R (C::*)(A...) const> {
  using Ret = R;
  using Args = LuaTypeList<A...>;
};
template <typename R, typename C, typename... A>
struct LuaFnTraits<R (C::*)(A...)> {
  using Ret = R;
  using Args = LuaTypeList<A...>;
};

template <typename R, typename... A, typename F>
LuaNative MakeLuaNative(F f, LuaTypeList<A...>) {
  return [f](LuaStack& s) mutable { return LuaDispatch<R, A...>(s, 1, f); };
}

// The object a method or field belongs to, checked to be alive and of the right class.
template <typename C>
C& LuaSelf(Object& o, const LuaStack& s) {
  if (auto* c = dynamic_cast<C*>(&o)) return *c;
  s.ObjectMismatch(1, typeid(C));
}
template <typename C>
C& LuaSelf(const LuaStack& s) {
  return LuaSelf<C>(*s.ToSelf(1), s);
}

}  // namespace detail

template <typename T>
class LuaClass {
 public:
  explicit LuaClass(LuaClassBinding& binding) : b_(binding) {}

  // A function of the class: a function pointer or a lambda, called as Class.Name(...).
  template <typename F>
  LuaClass& Static(const char* name, F fn) {
    using Tr = detail::LuaFnTraits<std::decay_t<F>>;
    b_.statics[name] = detail::MakeLuaNative<typename Tr::Ret>(std::decay_t<F>(fn), typename Tr::Args{});
    return *this;
  }

  // A value of the class: Class.Name reads getter(), and Class.Name = v calls setter(v).
  template <typename G>
  LuaClass& StaticProperty(const char* name, G getter) {
    using M = detail::LuaPushed<decltype(getter())>;
    b_.staticFields[name].get = [getter](LuaStack& s) { LuaConvert<M>::Push(s, getter()); };
    return *this;
  }
  template <typename G, typename S>
  LuaClass& StaticProperty(const char* name, G getter, S setter) {
    StaticProperty(name, getter);
    using M = detail::LuaPushed<decltype(getter())>;
    b_.staticFields[name].set = [setter](LuaStack& s, int i) { setter(LuaConvert<M>::Get(s, i)); };
    return *this;
  }

  // An operation on an instance, called as obj:Name(...).
  template <typename R, typename C, typename... A>
  LuaClass& Method(const char* name, R (C::*m)(A...)) {
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<C, T>);
    b_.methods[name] = [m](LuaStack& s) {
      C& self = detail::LuaSelf<C>(s);
      auto call = [&](A... a) -> R { return (self.*m)(std::forward<A>(a)...); };
      return detail::LuaDispatch<R, A...>(s, 2, call);
    };
    return *this;
  }
  template <typename R, typename C, typename... A>
  LuaClass& Method(const char* name, R (C::*m)(A...) const) {
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<C, T>);
    b_.methods[name] = [m](LuaStack& s) {
      const C& self = detail::LuaSelf<C>(s);
      auto call = [&](A... a) -> R { return (self.*m)(std::forward<A>(a)...); };
      return detail::LuaDispatch<R, A...>(s, 2, call);
    };
    return *this;
  }

  // A data member, read as obj.name and written as obj.name = v.
  template <typename M, typename C>
  LuaClass& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<Object, T> && std::is_base_of_v<C, T>);
    LuaFieldBinding& f = b_.fields[name];
    f.get = [member](Object& o, LuaStack& s) { LuaConvert<M>::Push(s, detail::LuaSelf<C>(o, s).*member); };
    f.set = [member](Object& o, LuaStack& s, int i) { detail::LuaSelf<C>(o, s).*member = LuaConvert<M>::Get(s, i); };
    return *this;
  }

  // A value behind accessors: getter(const T&) -> M, setter(T&, M). Without a setter the field
  // is read-only to scripts.
  template <typename G>
  LuaClass& Property(const char* name, G getter) {
    static_assert(std::is_base_of_v<Object, T>);
    using M = detail::LuaPushed<decltype(getter(std::declval<const T&>()))>;
    b_.fields[name].get = [getter](Object& o, LuaStack& s) {
      LuaConvert<M>::Push(s, getter(static_cast<const T&>(detail::LuaSelf<T>(o, s))));
    };
    return *this;
  }
  template <typename G, typename S>
  LuaClass& Property(const char* name, G getter, S setter) {
    Property(name, getter);
    using M = detail::LuaPushed<decltype(getter(std::declval<const T&>()))>;
    b_.fields[name].set = [setter](Object& o, LuaStack& s, int i) {
      setter(detail::LuaSelf<T>(o, s), LuaConvert<M>::Get(s, i));
    };
    return *this;
  }

  // Instances also answer to the methods and fields bound for B.
  template <typename B>
  LuaClass& Base() {
    static_assert(std::is_base_of_v<B, T>);
    b_.base = std::type_index(typeid(B));
    return *this;
  }

 private:
  LuaClassBinding& b_;
};

class LuaBindings {
 public:
  // The process-wide table that ARENA_LUA_CLASS fills before main runs; VMs use it unless
  // they are given another.
  static LuaBindings& Instance();

  // The entry for T under `name`, made on first use; a later call adds to it.
  template <typename T>
  LuaClass<T> Class(std::string name) {
    return LuaClass<T>(Entry(std::move(name), typeid(T)));
  }
  template <typename T>
  bool Register(const char* name, void (*fill)(LuaClass<T>&)) {
    LuaClass<T> cls = Class<T>(name);
    fill(cls);
    return true;
  }

  const std::vector<std::unique_ptr<LuaClassBinding>>& classes() const { return classes_; }
  const LuaClassBinding* Find(std::type_index type) const;
  const LuaClassBinding* Find(std::string_view name) const;

  // The class a binding inherits from: the one it names, else the base its component type
  // registered.
  std::optional<std::type_index> BaseOf(const LuaClassBinding& binding) const;
  // A component type's serialised fields as scripts see them: object references as the
  // objects (read-only), other values as plain data that is checked when it is set. None for
  // a type that is not a registered component.
  static std::map<std::string, LuaFieldBinding, std::less<>> ReflectedFields(std::type_index type);

 private:
  LuaClassBinding& Entry(std::string name, std::type_index type);
  std::vector<std::unique_ptr<LuaClassBinding>> classes_;
};

}  // namespace engine

#define ARENA_LUA_DETAIL_CAT2(a, b) a##b
#define ARENA_LUA_DETAIL_CAT(a, b) ARENA_LUA_DETAIL_CAT2(a, b)
// Binds class T under NAME in the process-wide table; the block that follows fills `cls`.
// Numbered with __COUNTER__ so that unity builds, which join files, keep the names apart.
#define ARENA_LUA_CLASS(T, NAME) ARENA_DETAIL_LUA_CLASS(T, NAME, __COUNTER__)
#define ARENA_DETAIL_LUA_CLASS(T, NAME, ID)                                                          \
  static void ARENA_LUA_DETAIL_CAT(ArenaLuaBind_, ID)(::engine::LuaClass<T>&);                       \
  [[maybe_unused]] static const bool ARENA_LUA_DETAIL_CAT(arenaLuaBound_, ID) =                      \
      ::engine::LuaBindings::Instance().Register<T>(NAME, &ARENA_LUA_DETAIL_CAT(ArenaLuaBind_, ID)); \
  static void ARENA_LUA_DETAIL_CAT(ArenaLuaBind_, ID)([[maybe_unused]] ::engine::LuaClass<T> & cls)

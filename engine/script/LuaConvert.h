/*
 * Chooses at compile time, by the native type, how a value is pushed onto a Lua stack and how one
 * is read back from an index. The dispatch helpers combine these conversions to run a native
 * callable on the arguments of a Lua call. Wrapped std::function objects use that dispatch when
 * the script calls them, while Lua functions taken as std::function go the other way through
 * LuaFunction::Call, which converts its arguments and result by the same rules.
 */
#pragma once
// The rules by which native values cross into Lua and back, and the dispatch of a native
// function's arguments and result.
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/script/LuaRef.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaValue.h"

namespace engine {

namespace detail {
// Strips reference and const so that a parameter declared const std::string& is read as a
// std::string. The temporary made for it lives until the native function returns.
template <typename T>
using LuaArg = std::remove_cv_t<std::remove_reference_t<T>>;
template <typename T>
using LuaPushed = std::decay_t<T>;

// Reads the arguments from `first` on, calls `f` and pushes its result; gives the number of
// results pushed.
template <typename R, typename... A, typename F, std::size_t... I>
int LuaDispatchImpl(LuaStack& s, int first, F& f, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    f(LuaConvert<LuaArg<A>>::Get(s, first + static_cast<int>(I))...);
    return 0;
  } else {
    LuaConvert<LuaPushed<R>>::Push(s, f(LuaConvert<LuaArg<A>>::Get(s, first + static_cast<int>(I))...));
    return 1;
  }
}
// Builds the index sequence that pairs each parameter type with its position. R and A are given
// explicitly and F is deduced, which also admits a const callable such as the one captured by a
// callback.
template <typename R, typename... A, typename F>
int LuaDispatch(LuaStack& s, int first, F& f) {
  return LuaDispatchImpl<R, A...>(s, first, f, std::index_sequence_for<A...>{});
}
}  // namespace detail

template <>
struct LuaConvert<bool> {
  static void Push(LuaStack& s, bool v) { s.PushBoolean(v); }
  static bool Get(const LuaStack& s, int i) { return s.ToBoolean(i); }
};

template <typename T>
struct LuaConvert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Push(LuaStack& s, T v) { s.PushInteger(static_cast<long long>(v)); }
  static T Get(const LuaStack& s, int i) {
    long long v = s.ToInteger(i);
    // A signed type narrower than long long is checked against its own limits, so 40000 read as a
    // 16-bit integer is a mismatch, its maximum being 32767. A negative number is refused for
    // unsigned types. For a signed type as wide as long long the check is compiled out.
    if constexpr (sizeof(T) < sizeof(long long) || std::is_unsigned_v<T>) {
      if ((std::is_unsigned_v<T> && v < 0) ||
          (!std::is_unsigned_v<T> && (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                                      v > static_cast<long long>(std::numeric_limits<T>::max()))))
        s.TypeMismatch(i, "an integer in range");
    }
    return static_cast<T>(v);
  }
};

template <typename T>
struct LuaConvert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Push(LuaStack& s, T v) { s.PushNumber(static_cast<double>(v)); }
  static T Get(const LuaStack& s, int i) { return static_cast<T>(s.ToNumber(i)); }
};

template <>
struct LuaConvert<std::string> {
  static void Push(LuaStack& s, const std::string& v) { s.PushString(v); }
  static std::string Get(const LuaStack& s, int i) { return s.ToString(i); }
};
// Can only be pushed. A native function that is dispatched with a string_view parameter doesn't
// compile, as there is no Get; std::string gives it an owned copy.
template <>
struct LuaConvert<std::string_view> {
  static void Push(LuaStack& s, std::string_view v) { s.PushString(v); }
};
template <>
struct LuaConvert<const char*> {
  static void Push(LuaStack& s, const char* v) { s.PushString(v); }
};
// Needed for string literals: passed as const A&, "abc" deduces A as char[4], which LuaPushed
// decays to char* and not const char*.
template <>
struct LuaConvert<char*> {
  static void Push(LuaStack& s, const char* v) { s.PushString(v); }
};
template <>
struct LuaConvert<std::nullptr_t> {
  static void Push(LuaStack& s, std::nullptr_t) { s.PushNil(); }
};

template <>
struct LuaConvert<LuaTable> {
  static void Push(LuaStack& s, const LuaTable& v) { s.PushRef(v); }
  static LuaTable Get(const LuaStack& s, int i) { return s.ToTable(i); }
};
template <>
struct LuaConvert<LuaFunction> {
  static void Push(LuaStack& s, const LuaFunction& v) { s.PushRef(v); }
  static LuaFunction Get(const LuaStack& s, int i) { return s.ToFunction(i); }
};
template <>
struct LuaConvert<LuaValue> {
  static void Push(LuaStack& s, const LuaValue& v) { s.PushValue(v); }
  static LuaValue Get(const LuaStack& s, int i) { return s.ToValue(i); }
};

// Engine objects cross as weak references: a destroyed object reads as null.
template <typename T>
struct LuaConvert<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static void Push(LuaStack& s, T* v) { s.PushObject(const_cast<std::remove_const_t<T>*>(v), typeid(T)); }
  // Null and a wrong class are kept apart: a null object is passed on as nullptr, while a live
  // object that isn't a T is reported as a mismatch. ObjectMismatch must not return, since no
  // value follows it.
  static T* Get(const LuaStack& s, int i) {
    Object* o = s.ToObject(i);
    if (!o) return nullptr;
    if (auto* t = dynamic_cast<T*>(o)) return t;
    s.ObjectMismatch(i, typeid(T));
  }
};
template <typename T>
struct LuaConvert<ObjectRef<T>> {
  static void Push(LuaStack& s, const ObjectRef<T>& v) { LuaConvert<T*>::Push(s, v.get()); }
  static ObjectRef<T> Get(const LuaStack& s, int i) { return ObjectRef<T>(LuaConvert<T*>::Get(s, i)); }
};

// Callbacks: a Lua function taken as a std::function calls back into the script (failures are
// logged, a failed call with a result gives R{}); a std::function pushed to Lua becomes a
// function the script can call.
template <typename R, typename... A>
struct LuaConvert<std::function<R(A...)>> {
  static void Push(LuaStack& s, const std::function<R(A...)>& fn) {
    // An empty std::function becomes nil, so the script can test for it; wrapped, it would throw
    // std::bad_function_call when called.
    if (!fn) {
      s.PushNil();
      return;
    }
    // The closure holds its own copy of fn, so it doesn't depend on the caller's object staying
    // alive. Script arguments start at stack index 1.
    s.PushNative([fn](LuaStack& st) { return detail::LuaDispatch<R, A...>(st, 1, fn); }, "callback");
  }
  static std::function<R(A...)> Get(const LuaStack& s, int i) {
    LuaFunction f = s.ToFunction(i);
    if (!f) return nullptr;
    // Captures the function handle by value and makes a new protected call on each use. R must be
    // default constructible, and the caller can't tell a failure from a genuine R{}: a failed int
    // callback gives 0.
    return [f](A... args) -> R {
      if constexpr (std::is_void_v<R>)
        f.Call(args...);
      else
        return f.template Call<R>(args...).value_or(R{});
    };
  }
};

}  // namespace engine

#pragma once
// Handles on values that live inside a Lua VM (tables, functions), a value type for anything a
// script hands back, and the rules by which native values cross into Lua and back.
//
//   LuaTable env = vm.NewEnvironment();
//   env.Set("self", behaviour);
//   vm.DoString(code, "startpanel", env);
//   if (auto update = env.Get<LuaFunction>("update")) update->Call();
//   std::optional<bool> canTouch = env.Get<LuaFunction>("CanTouch")->Call<bool>("");
//
// Every failure (a script error, a missing function, a value of the wrong kind) is written to
// the engine log and returned as an empty result; nothing here throws to the caller.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"

namespace engine {

namespace detail {
struct LuaCore;
class LuaCall;
class LuaFieldAccess;
}  // namespace detail

class LuaStack;
class LuaValue;
struct LuaResults;

// "Object" is a native engine object passed to the script; "Other" is anything the game never
// reads (threads, foreign userdata).
enum class LuaType { Nil, Boolean, Number, String, Table, Function, Object, Other };
const char* LuaTypeName(LuaType type);

// A value of the wrong kind met while reading an argument, a result or a field. `index` is the
// stack position (the argument number for native functions called from Lua).
class LuaTypeError : public std::runtime_error {
 public:
  LuaTypeError(int index, const std::string& message) : std::runtime_error(message), index_(index) {}
  int index() const { return index_; }

 private:
  int index_;
};

// A reference that keeps one Lua value alive in the VM's registry. Copies hold their own
// reference; the last one released lets the value go. A handle outliving its VM is harmless
// and reads as invalid.
class LuaRef {
 public:
  LuaRef() = default;
  LuaRef(const LuaRef& other);
  LuaRef(LuaRef&& other) noexcept;
  LuaRef& operator=(const LuaRef& other);
  LuaRef& operator=(LuaRef&& other) noexcept;
  ~LuaRef();

  // Refers to a value in a VM that is still open.
  bool valid() const;
  explicit operator bool() const { return valid(); }
  // Lets the value go now instead of with the handle.
  void Dispose();
  // The same Lua value (raw equality, no metamethods).
  bool operator==(const LuaRef& other) const;

 protected:
  friend class LuaStack;
  friend class detail::LuaCall;
  friend class detail::LuaFieldAccess;
  LuaRef(std::shared_ptr<detail::LuaCore> core, int ref) : core_(std::move(core)), ref_(ref) {}

  std::shared_ptr<detail::LuaCore> core_;
  int ref_ = -2;
};

class LuaTable : public LuaRef {
 public:
  LuaTable() = default;

  // Reads go through metamethods, so an environment table finds the globals behind it.
  // A missing field (nil) gives nullopt quietly; a field of another kind is logged and gives
  // nullopt.
  template <typename T>
  std::optional<T> Get(std::string_view key) const {
    return Read<T>(key);
  }
  template <typename T>
  std::optional<T> Get(long long index) const {
    return Read<T>(index);
  }
  // The type of the field, or Nil when it is missing (or the read failed, which is logged).
  LuaType TypeOf(std::string_view key) const;

  // False when the VM is gone or a __newindex metamethod failed (logged).
  template <typename T>
  bool Set(std::string_view key, const T& value) const {
    return Write(key, value);
  }
  template <typename T>
  bool Set(long long index, const T& value) const {
    return Write(index, value);
  }

  // The border of the array part, without metamethods.
  long long Length() const;
  // Every key and value, without metamethods, in Lua's order.
  std::vector<std::pair<LuaValue, LuaValue>> Pairs() const;

 private:
  friend class LuaStack;
  friend class LuaVM;
  LuaTable(std::shared_ptr<detail::LuaCore> core, int ref) : LuaRef(std::move(core), ref) {}
  template <typename T, typename K>
  std::optional<T> Read(K key) const;
  template <typename T, typename K>
  bool Write(K key, const T& value) const;
};

class LuaFunction : public LuaRef {
 public:
  LuaFunction() = default;

  // Calls with typed arguments. Call(...) gives true on success; Call<R>(...) gives the first
  // result as R, or nullopt when the call failed or the result is not an R (both logged).
  template <typename R = void, typename... A>
  auto Call(const A&... args) const;
  // Every result, as values.
  template <typename... A>
  LuaResults CallResults(const A&... args) const;

  // "function at startpanel:12", for messages.
  std::string Describe() const;

 private:
  friend class LuaStack;
  LuaFunction(std::shared_ptr<detail::LuaCore> core, int ref) : LuaRef(std::move(core), ref) {}
};

class LuaValue {
 public:
  LuaValue() = default;
  LuaValue(std::nullptr_t) {}
  LuaValue(bool b) : v_(b) {}
  template <typename I, typename = std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>>
  LuaValue(I i) : v_(static_cast<long long>(i)) {}
  LuaValue(double d) : v_(d) {}
  LuaValue(float f) : v_(static_cast<double>(f)) {}
  LuaValue(std::string s) : v_(std::move(s)) {}
  LuaValue(const char* s) : v_(std::string(s)) {}
  LuaValue(LuaTable t) : v_(std::move(t)) {}
  LuaValue(LuaFunction f) : v_(std::move(f)) {}
  LuaValue(Object* o) : v_(ObjectRef<Object>(o)) {}

  LuaType type() const;
  bool isNil() const { return type() == LuaType::Nil; }

  // The value as T, or null when it holds another kind. Integers and floats are distinct kinds
  // here, as in Lua 5.4: AsNumber() reads either.
  const bool* AsBoolean() const { return std::get_if<bool>(&v_); }
  const long long* AsInteger() const { return std::get_if<long long>(&v_); }
  std::optional<double> AsNumber() const;
  const std::string* AsString() const { return std::get_if<std::string>(&v_); }
  const LuaTable* AsTable() const { return std::get_if<LuaTable>(&v_); }
  const LuaFunction* AsFunction() const { return std::get_if<LuaFunction>(&v_); }
  // Null for anything else, and for an object that has been destroyed.
  Object* AsObject() const;

 private:
  friend class LuaStack;
  std::variant<std::monostate, bool, long long, double, std::string, LuaTable, LuaFunction, ObjectRef<Object>> v_;
};

// The outcome of running a chunk or calling a function for all its results.
struct LuaResults {
  bool ok = false;
  std::vector<LuaValue> values;
  // Lua's message ("chunk:line: ...") with a traceback; empty on success.
  std::string error;
  explicit operator bool() const { return ok; }
};

// The Lua stack as native code sees it while it converts arguments and results. Reads of the
// wrong kind throw LuaTypeError (turned into a Lua error or a log line by the caller).
class LuaStack {
 public:
  explicit LuaStack(void* state) : state_(state) {}

  int Top() const;
  LuaType TypeAt(int index) const;

  bool ToBoolean(int index) const;       // a boolean, or nil read as false
  long long ToInteger(int index) const;  // a number with an integer value
  double ToNumber(int index) const;
  std::string ToString(int index) const;  // strings only: numbers are not turned into text
  Object* ToObject(int index) const;      // nil and destroyed objects give null
  // The object a method is called on: nil and destroyed objects are errors.
  Object* ToSelf(int index) const;
  LuaTable ToTable(int index) const;        // nil gives an empty handle
  LuaFunction ToFunction(int index) const;  // nil gives an empty handle
  LuaValue ToValue(int index) const;

  [[noreturn]] void TypeMismatch(int index, const char* expected) const;
  [[noreturn]] void ObjectMismatch(int index, std::type_index expected) const;

  void PushNil();
  void PushBoolean(bool b);
  void PushInteger(long long i);
  void PushNumber(double d);
  void PushString(std::string_view s);
  // As the bound class of its dynamic type, else of `staticType`; null pushes nil.
  void PushObject(Object* obj, std::type_index staticType);
  // A native function that scripts can call; `name` appears in its error messages.
  void PushNative(std::function<int(LuaStack&)> fn, std::string name);
  void PushRef(const LuaRef& ref);
  void PushValue(const LuaValue& value);
  // A new, empty table with room for `arraySize` items, filled by SetItem. Throws
  // LuaTypeError when the stack has no room left (a value nested too deeply).
  void PushNewTable(int arraySize = 0);
  // Pops the value on top into item `index` of the table just below it (no metamethods).
  void SetItem(long long index);

 private:
  // A registry reference to the value at `index` if it has Lua type `type`; none for nil.
  std::pair<std::shared_ptr<detail::LuaCore>, int> RefAt(int index, int type, const char* expected) const;
  void* state_;
};

// LuaConvert<T>: static void Push(LuaStack&, const T&); static T Get(const LuaStack&, int index).
template <typename T, typename Enable = void>
struct LuaConvert;

namespace detail {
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
template <>
struct LuaConvert<std::string_view> {
  static void Push(LuaStack& s, std::string_view v) { s.PushString(v); }
};
template <>
struct LuaConvert<const char*> {
  static void Push(LuaStack& s, const char* v) { s.PushString(v); }
};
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
    if (!fn) {
      s.PushNil();
      return;
    }
    s.PushNative([fn](LuaStack& st) { return detail::LuaDispatch<R, A...>(st, 1, fn); }, "callback");
  }
  static std::function<R(A...)> Get(const LuaStack& s, int i) {
    LuaFunction f = s.ToFunction(i);
    if (!f) return nullptr;
    return [f](A... args) -> R {
      if constexpr (std::is_void_v<R>)
        f.Call(args...);
      else
        return f.template Call<R>(args...).value_or(R{});
    };
  }
};

namespace detail {

// One protected call from native code into Lua: the function and its arguments go on the
// stack, Run() calls it, the results are read, and the stack is put back as it was.
class LuaCall {
 public:
  explicit LuaCall(const LuaRef& function);
  ~LuaCall();
  LuaCall(const LuaCall&) = delete;
  LuaCall& operator=(const LuaCall&) = delete;

  bool ready() const { return ready_; }
  LuaStack& stack() { return stack_; }
  // Calls with the arguments pushed since construction; false when it failed (logged).
  bool Run(int nresults);
  std::string error() const { return error_; }
  // Results of a successful Run.
  template <typename R>
  std::optional<R> Result() {
    try {
      return LuaConvert<R>::Get(stack_, -1);
    } catch (const LuaTypeError& e) {
      ReportResultType(e.what());
      return std::nullopt;
    }
  }
  LuaResults TakeResults();

 private:
  void ReportResultType(const std::string& message);
  std::shared_ptr<LuaCore> core_;
  LuaStack stack_{nullptr};
  int base_ = 0;  // the stack top before the message handler and function were pushed
  bool ready_ = false;
  std::string describe_;
  std::string error_;
};

// A field of a table read or written through metamethods, under protection.
class LuaFieldAccess {
 public:
  explicit LuaFieldAccess(const LuaTable& table);
  ~LuaFieldAccess();
  LuaFieldAccess(const LuaFieldAccess&) = delete;
  LuaFieldAccess& operator=(const LuaFieldAccess&) = delete;

  bool ready() const { return ready_; }
  LuaStack& stack() { return stack_; }
  // Pushes table[key]; false (logged) when a metamethod failed.
  bool Read(std::string_view key);
  bool Read(long long index);
  // The value read is nil.
  bool ReadNil() const;
  // table[key] = the value pushed since construction.
  bool Write(std::string_view key);
  bool Write(long long index);

  template <typename T>
  std::optional<T> As() {
    if (ReadNil()) return std::nullopt;
    try {
      return LuaConvert<T>::Get(stack_, -1);
    } catch (const LuaTypeError& e) {
      ReportFieldType(e.what());
      return std::nullopt;
    }
  }

 private:
  template <typename K>
  bool ReadKey(K key);
  template <typename K>
  bool WriteKey(K key);
  bool Access(bool write, int nargs);
  void ReportFieldType(const std::string& message);
  std::shared_ptr<LuaCore> core_;
  LuaStack stack_{nullptr};
  int base_ = 0;
  bool ready_ = false;
  std::string key_;
};

}  // namespace detail

template <typename T, typename K>
std::optional<T> LuaTable::Read(K key) const {
  detail::LuaFieldAccess access(*this);
  if (!access.Read(key)) return std::nullopt;
  return access.template As<T>();
}

template <typename T, typename K>
bool LuaTable::Write(K key, const T& value) const {
  detail::LuaFieldAccess access(*this);
  if (!access.ready()) return false;
  LuaConvert<detail::LuaPushed<T>>::Push(access.stack(), value);
  return access.Write(key);
}

template <typename R, typename... A>
auto LuaFunction::Call(const A&... args) const {
  detail::LuaCall call(*this);
  if constexpr (std::is_void_v<R>) {
    if (!call.ready()) return false;
    (LuaConvert<detail::LuaPushed<A>>::Push(call.stack(), args), ...);
    return call.Run(0);
  } else {
    if (!call.ready()) return std::optional<R>();
    (LuaConvert<detail::LuaPushed<A>>::Push(call.stack(), args), ...);
    if (!call.Run(1)) return std::optional<R>();
    return call.template Result<R>();
  }
}

template <typename... A>
LuaResults LuaFunction::CallResults(const A&... args) const {
  detail::LuaCall call(*this);
  if (!call.ready()) return LuaResults{false, {}, call.error()};
  (LuaConvert<detail::LuaPushed<A>>::Push(call.stack(), args), ...);
  if (!call.Run(-1)) return LuaResults{false, {}, call.error()};
  return call.TakeResults();
}

}  // namespace engine

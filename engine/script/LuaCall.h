#pragma once
// Protected calls and field accesses from native code into Lua, and the typed reads, writes
// and calls of LuaTable and LuaFunction made through them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/script/LuaConvert.h"
#include "engine/script/LuaRef.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaValue.h"

namespace engine {

namespace detail {

// One protected call from native code into Lua: the function and its arguments go on the
// stack, Run() calls it, the results are read, and the stack is put back as it was.
class LuaCall {
 public:
  // `budget` bounds the instructions of the call when it is the outermost one (0: the VM's limit).
  explicit LuaCall(const LuaRef& function, std::uint64_t budget = 0);
  ~LuaCall();
  LuaCall(const LuaCall&) = delete;
  LuaCall& operator=(const LuaCall&) = delete;

  bool ready() const { return ready_; }
  LuaStack& stack() { return stack_; }
  // Calls with the arguments pushed since construction; false when it failed (logged).
  bool Run(int nresults);
  std::string error() const { return error_; }
  // The call failed because it ran past its bounds and was stopped.
  bool stopped() const { return stopped_; }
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
  std::uint64_t budget_ = 0;
  bool ready_ = false;
  bool stopped_ = false;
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
  return CallResultsWithin(0, args...);
}

template <typename... A>
LuaResults LuaFunction::CallResultsWithin(std::uint64_t instructions, const A&... args) const {
  detail::LuaCall call(*this, instructions);
  if (!call.ready()) return LuaResults{false, {}, call.error(), call.stopped()};
  (LuaConvert<detail::LuaPushed<A>>::Push(call.stack(), args), ...);
  if (!call.Run(-1)) return LuaResults{false, {}, call.error(), call.stopped()};
  return call.TakeResults();
}

}  // namespace engine

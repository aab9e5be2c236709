#pragma once
// Handles on values that live inside a Lua VM: any value, tables and functions. Their typed
// reads, writes and calls are in LuaCall.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/script/LuaType.h"

namespace engine {

namespace detail {
struct LuaCore;
class LuaCall;
class LuaFieldAccess;
}  // namespace detail

class LuaStack;
class LuaValue;
struct LuaResults;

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
  // The same with its own bound of `instructions` (0: the VM's limit) when it is the outermost
  // call: for hooks the game calls every frame, which must leave the frame its time.
  template <typename... A>
  LuaResults CallResultsWithin(std::uint64_t instructions, const A&... args) const;

  // "function at startpanel:12", for messages.
  std::string Describe() const;

 private:
  friend class LuaStack;
  LuaFunction(std::shared_ptr<detail::LuaCore> core, int ref) : LuaRef(std::move(core), ref) {}
};

}  // namespace engine

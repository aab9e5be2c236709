#pragma once
// One Lua 5.4 virtual machine for scripts the game downloads.
//
// Scripts are outside code, so a VM opens only the safe standard libraries (base, string,
// table, math, utf8, coroutine): no io, os, debug or package, no dofile or loadfile, and text
// chunks only (load is held to mode "t", and so is DoString), so no precompiled chunk is ever
// run. print writes to the engine log.
//
// A runaway script cannot hang the frame. Memory is bounded, and so is each call from native
// code: in instructions, with the work done inside library functions counted as instructions
// (the steps of the string patterns and table.move, and the bytes or elements that the others
// handle, so that s:upper() on megabytes is not one instruction), and in wall-clock time, which
// a watchdog in the count hook and in those library functions reads. A call past its bounds is
// stopped for good: the stop is raised again on every instruction until the call has unwound,
// so a pcall in the script cannot hold it, and its LuaResults say `stopped`. Scripts cannot set
// "__gc" finalizers, which run with the hook off. InterruptAll stops every running call at
// once, for a game that has been told to quit.
//
// Everything runs on the main thread. Errors never escape as exceptions or crashes: they are
// logged with Lua's "chunk:line:" message and a traceback, and the call reports failure.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/script/Lua.h"
#include "engine/script/LuaBindings.h"

namespace engine {

struct LuaVMOptions {
  // Bytes the VM may hold; an allocation beyond it fails the running script. 0: no bound.
  std::size_t memoryLimit = std::size_t{64} << 20;
  // Lua instructions one call from native code may run (nested calls share the outer call's
  // budget). 0: no bound.
  std::uint64_t instructionLimit = 200'000'000;
  // Wall-clock time one call from native code may take (nested calls share the outer call's).
  // 0: no bound.
  std::chrono::milliseconds timeLimit{1000};
  // The watchdog's clock; unset, the steady clock. Tests give one of their own.
  std::function<std::chrono::steady_clock::time_point()> clock;
  // The classes scripts can reach; null means LuaBindings::Instance(). Read at creation.
  const LuaBindings* bindings = nullptr;
};

class LuaVM {
 public:
  explicit LuaVM(LuaVMOptions options = {});
  // Disposes the VM; handles still held elsewhere turn invalid.
  ~LuaVM();
  LuaVM(const LuaVM&) = delete;
  LuaVM& operator=(const LuaVM&) = delete;

  bool isOpen() const;
  // Closes the VM (deferred to the end of the call if a script is running).
  void Dispose();

  LuaTable Globals() const;
  LuaTable NewTable() const;
  // Sets (or, with an empty handle, clears) the table's metatable.
  bool SetMetaTable(const LuaTable& table, const LuaTable& meta) const;
  // A new table whose metatable sends the reads it cannot answer to the globals; writes stay
  // in the table. A script run in it sees the globals and keeps its own names to itself.
  LuaTable NewEnvironment() const;

  // Compiles `code` as a text chunk named `chunkName` (the name in error messages) and runs it
  // with _ENV = `env` (the globals when `env` is empty). Gives the chunk's return values.
  LuaResults DoString(std::string_view code, std::string_view chunkName = {}, const LuaTable& env = {}) const;

  // A script stopped for good: a stopped call marks the environment of the function it called
  // (or of the chunk it ran); calls of functions that read their globals from a marked
  // environment, and chunks run in it, are refused from then on. The game marks an environment
  // itself when it knows whose hook was stopped.
  bool IsStopped(const LuaTable& environment) const;
  void StopEnvironment(const LuaTable& environment) const;

  // Changes the instruction bound of later calls (tests make it small to be quick).
  void SetInstructionLimit(std::uint64_t instructions);

  // One step of garbage collection; the game calls it now and then.
  void Tick();

  // Stops every call running in any VM, and every later one within its first instructions,
  // until ResumeAfterInterrupt. Safe to call from a signal handler.
  static void InterruptAll() noexcept;
  static bool interrupted() noexcept;
  static void ResumeAfterInterrupt() noexcept;
  // Bytes the VM holds now.
  std::size_t memoryInUse() const;

 private:
  std::shared_ptr<detail::LuaCore> core_;
};

}  // namespace engine

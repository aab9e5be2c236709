#pragma once
// One Lua 5.4 virtual machine for scripts the game downloads.
//
// Scripts are outside code, so a VM opens only the safe standard libraries (base, string,
// table, math, utf8, coroutine): no io, os, debug or package, no dofile or loadfile, and text
// chunks only (load is held to mode "t", and so is DoString), so no precompiled chunk is ever
// run. print writes to the engine log. Memory and the instructions of one call from native code
// are bounded, so a runaway script fails with a logged error instead of hanging the frame.
//
// Everything runs on the main thread. Errors never escape as exceptions or crashes: they are
// logged with Lua's "chunk:line:" message and a traceback, and the call reports failure.
#include <cstddef>
#include <cstdint>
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

  // One step of garbage collection; the game calls it now and then.
  void Tick();
  // Bytes the VM holds now.
  std::size_t memoryInUse() const;

 private:
  std::shared_ptr<detail::LuaCore> core_;
};

}  // namespace engine

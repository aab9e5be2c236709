/*
 * Turns an exception that escaped a game call into one log line and one count. The guards catch it
 * and call ReportEscapedException, which puts the place into words and hands it to Report; Report
 * then rethrows the exception to learn its text. So the whole path must run inside a catch block,
 * while that exception is still being handled.
 */
#include "engine/core/HookGuard.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> g_escaped{0};

std::string Demangled(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// What the exception being handled says about itself.
std::string CurrentExceptionText() {
  try {
    // Recovers the type of the exception in flight; with none being handled, a bare throw calls
    // std::terminate.
    throw;
  } catch (const std::exception& e) {
    return Str(e.what(), " (", Demangled(typeid(e).name()), ")");
  } catch (...) {
    // Reached for types outside std::exception: after throw 42 the text is "an exception of type
    // int".
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? "an exception of type " + Demangled(type->name()) : std::string("an unknown exception");
  }
}

void Report(const std::string& where) noexcept {
  // Counted first, so that a failure while wording or logging the report still leaves it in the
  // count.
  g_escaped.fetch_add(1, std::memory_order_relaxed);
  try {
    Log::Error(Str(where, " threw: ", CurrentExceptionText(), "; the game goes on"));
  } catch (...) {
  }
}

}  // namespace

std::string ComponentTypeName(const Component& component) {
  if (const ComponentType* type = ComponentRegistry::Instance().Of(component)) return type->name();
  return Demangled(typeid(component).name());
}

void ReportEscapedException(const Component* component, std::string_view hook) noexcept {
  try {
    std::string where(hook);
    if (component) {
      const GameObject* go = component->gameObject();
      where += Str(" of ", ComponentTypeName(*component), " on \"", go ? go->name() : component->name(), "\"");
    }
    Report(where);
  } catch (...) {
    Report("a hook");
  }
}

void ReportEscapedException(std::string_view where) noexcept {
  try {
    Report(std::string(where));
  } catch (...) {
    Report("a callback");
  }
}

std::uint64_t EscapedExceptionCount() { return g_escaped.load(std::memory_order_relaxed); }

}  // namespace engine

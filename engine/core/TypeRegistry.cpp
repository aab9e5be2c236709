/*
 * Reports a type name registered a second time to stderr and aborts.
 */
#include "engine/core/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void detail::RegisteredTwice(const std::string& name) {
  std::fprintf(stderr, "type \"%s\" registered twice\n", name.c_str());
  std::abort();
}

}  // namespace engine

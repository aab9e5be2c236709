/*
 * Builds the shared table on first call, whatever the static initialisation order.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

}  // namespace engine

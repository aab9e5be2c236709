#include "engine/core/Event.h"

namespace engine {

std::uint64_t EventBase::NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace engine

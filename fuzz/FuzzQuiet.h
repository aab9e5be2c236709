#pragma once
// Fuzz targets log nothing: the readers report every fault they find, millions of times.
#include "engine/log/Log.h"

namespace fuzz {

inline int Quiet() {
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

}  // namespace fuzz

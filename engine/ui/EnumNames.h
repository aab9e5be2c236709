#pragma once
// Enumerations written by name in scene files ("fillMethod": "Horizontal"); private to the
// widget module.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine::ui_detail {

template <typename E>
using EnumNames = std::vector<std::pair<E, const char*>>;

template <typename E>
E EnumFromName(const EnumNames<E>& names, const std::string& name) {
  std::string known;
  for (const auto& [value, n] : names) {
    if (name == n) return value;
    known += (known.empty() ? "" : ", ") + std::string(n);
  }
  throw FieldError("unknown value \"" + name + "\" (expected one of " + known + ")");
}

template <typename E>
std::string EnumToName(const EnumNames<E>& names, E value) {
  for (const auto& [v, n] : names)
    if (v == value) return n;
  return std::to_string(static_cast<int>(value));
}

}  // namespace engine::ui_detail

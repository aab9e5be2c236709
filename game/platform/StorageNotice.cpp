#include "game/platform/StorageNotice.h"

#include <utility>

#include "engine/core/ProcessState.h"

namespace game {

namespace {
std::optional<std::string>& Waiting() {
  static std::optional<std::string> waiting;
  return waiting;
}

[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset("the storage notice", [] { Waiting().reset(); });
}  // namespace

void StorageNotice::Post(const std::string& text) {
  if (Shower() && Shower()(text)) return;
  Waiting() = text;
}

std::optional<std::string> StorageNotice::Take() { return std::exchange(Waiting(), std::nullopt); }

std::function<bool(const std::string&)>& StorageNotice::Shower() {
  static std::function<bool(const std::string&)> shower;
  return shower;
}

}  // namespace game

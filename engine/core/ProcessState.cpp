#include "engine/core/ProcessState.h"

#include <utility>

namespace engine {

namespace {
struct Entry {
  std::string holder;
  std::function<void()> reset;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

bool ProcessState::OnReset(std::string holder, std::function<void()> reset) {
  Entries().push_back({std::move(holder), std::move(reset)});
  return true;
}

void ProcessState::Reset() {
  for (const Entry& e : Entries()) e.reset();
}

std::vector<std::string> ProcessState::Holders() {
  std::vector<std::string> out;
  for (const Entry& e : Entries()) out.push_back(e.holder);
  return out;
}

}  // namespace engine

#include "game/data/BotNames.h"

#include <optional>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"

namespace game {

namespace {
std::optional<std::vector<std::string>> names;
}

std::vector<std::string>& StrNames() {
  if (names) return *names;
  auto asset = engine::Application::Current().assets().Require<engine::TextAsset>("Text/FName");
  // Every piece between line feeds is a name, empty pieces and carriage returns included.
  std::vector<std::string> list;
  const std::string& text = asset->text();
  size_t start = 0;
  for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
    list.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  list.push_back(text.substr(start));
  names = std::move(list);
  return *names;
}

void ResetStrNames() { names.reset(); }

ARENA_PROCESS_RESET("the bot names") { ResetStrNames(); }

}  // namespace game

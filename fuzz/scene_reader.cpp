// A scene or template file as the object builder reads it, into a scene that is then thrown
// away: objects, or an AssetError naming the file, the object and the field. No hook runs: the
// builder holds them until the scene is finished, which this never does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Application.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzQuiet.h"

namespace {
std::unique_ptr<engine::Application> g_app;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  engine::ApplicationConfig cfg;
  // An assets folder with nothing in it: every template named is missing.
  cfg.assetsDir = (std::filesystem::temp_directory_path() / "arena-fuzz-no-assets").string();
  cfg.dataDir = cfg.assetsDir;
  g_app = std::make_unique<engine::Application>(cfg);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_app) LLVMFuzzerInitialize(nullptr, nullptr);
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Json doc;
  try {
    doc = engine::Json::parse(text);
  } catch (const engine::JsonError&) {
    return 0;
  }
  engine::World& world = g_app->world();
  for (bool asTemplate : {false, true}) {
    engine::Scene* scene = world.CreateScene("Fuzz");
    try {
      engine::ObjectBuilder builder(world, "Scenes/Fuzz.json");
      if (asTemplate)
        builder.BuildTemplate(doc, nullptr, scene);
      else
        builder.BuildScene(doc, scene);
    } catch (const engine::AssetError&) {
    }
    world.DiscardScene(scene);
  }
  return 0;
}

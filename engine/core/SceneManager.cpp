#include "engine/core/SceneManager.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/HookGuard.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (done_) {
    callback(*this);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Finish(std::string error) {
  done_ = true;
  error_ = std::move(error);
  if (!error_.empty()) return;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) GuardCall("a completion callback of loading scene " + sceneName_, [&] { cb(*this); });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>(name);
  pending_.push_back(op);
  return op;
}

Scene* SceneManager::GetActiveScene() const { return app_.world().activeScene(); }

void SceneManager::LoadSceneNow(const std::string& name) {
  // Read and check the file before anything of the old scene goes.
  auto doc = app_.assets().Require<JsonAsset>("Scenes/" + name);
  World& world = app_.world();
  // Build the new scene beside the old one: a broken file leaves the old scene as it was.
  Scene* scene = world.CreateScene(name);
  ObjectBuilder builder(world, doc->file());
  try {
    builder.BuildScene(doc->json(), scene);
  } catch (...) {
    world.DiscardScene(scene);
    throw;
  }
  for (auto& s : app_.services()) s->BeforeSceneUnload(*world.activeScene());
  world.MakeActive(scene);
  builder.FinishScene();
  Log::Info(Str("Scene ", name, " loaded (", scene->GetRootGameObjects().size(), " root objects)"));
  for (auto& s : app_.services()) s->AfterSceneLoad(*scene);
}

void SceneManager::ProcessPendingLoads() {
  while (!pending_.empty()) {
    auto op = pending_.front();
    pending_.erase(pending_.begin());
    std::string error;
    try {
      LoadSceneNow(op->sceneName());
    } catch (const std::exception& e) {
      error = e.what();
      Log::Error(Str("Scene ", op->sceneName(), " could not be loaded: ", error));
    }
    op->Finish(error);
  }
}

}  // namespace engine

#pragma once
// Scenes by name, loaded from "Scenes/<name>.json" in single mode: the old scene's objects go,
// the objects kept across loads stay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Application;
class Scene;

// A scene load in flight. Completion callbacks run once the new scene is live (its objects
// awake and enabled, not yet started).
class AsyncOperation {
 public:
  explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  const std::string& sceneName() const { return sceneName_; }
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // Non-empty when the load failed; the old scene then stays.
  const std::string& error() const { return error_; }
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  void Finish(std::string error);
  std::string sceneName_;
  bool done_ = false;
  std::string error_;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

class SceneManager {
 public:
  explicit SceneManager(Application& app) : app_(app) {}

  // Starts loading; the switch happens at the end of the current frame.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads at once; throws AssetError when the scene cannot be read.
  void LoadSceneNow(const std::string& name);
  Scene* GetActiveScene() const;

  // End of frame: pending loads take effect in the order they were asked for.
  void ProcessPendingLoads();
  bool hasPendingLoads() const { return !pending_.empty(); }

 private:
  Application& app_;
  std::vector<std::shared_ptr<AsyncOperation>> pending_;
};

}  // namespace engine

#pragma once
// A headless Application over a throw-away assets folder, for tests.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Application.h"

namespace testing_support {

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder, making its folders.
  void Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// Asset files by path below the assets folder: {"Scenes/Menu.json", "{...}"}.
using Files = std::map<std::string, std::string>;

// An Application on the virtual clock (1/60 s frames) with a seed and its own assets folder.
class TestApp {
 public:
  explicit TestApp(Files assetFiles = {}, std::uint64_t seed = 1234, double frameTime = 1.0 / 60.0);
  engine::Application& app() { return *app_; }
  engine::Application* operator->() { return app_.get(); }
  const TempDir& dir() const { return dir_; }
  void AddAsset(const std::string& relative, const std::string& content) { dir_.Write(relative, content); }

 private:
  TempDir dir_;
  std::unique_ptr<engine::Application> app_;
};

// A headless Application on the game's bundled assets, 50 frames a second on the virtual
// clock unless told another frame time, storing below `dataDir`.
std::unique_ptr<engine::Application> BundledApp(const std::filesystem::path& dataDir, std::uint64_t seed,
                                                double frameTime = 0.02);

}  // namespace testing_support

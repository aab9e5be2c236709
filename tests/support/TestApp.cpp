#include "tests/support/TestApp.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "engine/log/Log.h"

namespace testing_support {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("arena-test-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
  auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
}

TestApp::TestApp(Files assetFiles, std::uint64_t seed, double frameTime) {
  // Tests read the log through LogCapture; the console stays quiet but for errors.
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  for (auto& [name, content] : assetFiles) dir_.Write(name, content);
  engine::ApplicationConfig cfg;
  cfg.headless = true;
  cfg.seed = seed;
  cfg.frameTime = frameTime;
  cfg.assetsDir = dir_.path().string();
  cfg.dataDir = dir_.path().string();
  app_ = std::make_unique<engine::Application>(cfg);
}

std::unique_ptr<engine::Application> BundledApp(const std::filesystem::path& dataDir, std::uint64_t seed,
                                                double frameTime) {
  engine::ApplicationConfig cfg;
  cfg.assetsDir = std::string(ARENA_SOURCE_DIR) + "/assets";
  cfg.dataDir = dataDir.string();
  cfg.frameTime = frameTime;
  cfg.seed = seed;
  return std::make_unique<engine::Application>(cfg);
}

}  // namespace testing_support

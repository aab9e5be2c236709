#pragma once
// The game's own assets on a headless app with one fixed step per frame (0.02 s), for the
// tests of the fight's art: the fighter bodies, their controller and the arena.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "tests/support/TestApp.h"

namespace art_test {

class ArtAssetTest : public ::testing::Test {
 protected:
  ArtAssetTest() { app_ = testing_support::BundledApp(data_.path(), 5); }

  engine::GameObject* Spawn(const std::string& templatePath) {
    return engine::Object::Instantiate(*engine::Resources::Load<engine::Template>(templatePath));
  }
  static std::string Body(int role) { return "Prefabs/Combat/RoleBody" + std::to_string(role); }
  void Steps(int n) { app_->StepFrames(n); }
  engine::Application& app() { return *app_; }

  static constexpr int kRoles = 8;
  static constexpr int kSkills = 8;

 private:
  testing_support::TempDir data_;
  std::unique_ptr<engine::Application> app_;
};

}  // namespace art_test

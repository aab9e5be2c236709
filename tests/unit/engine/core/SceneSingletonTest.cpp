// The single-object lookup: cached, found again after a destroy, and a remembered miss that
// never hides an object that has since appeared.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneSingleton.h"
#include "engine/core/Transform.h"
#include "tests/support/TestApp.h"

using namespace engine;

namespace {

struct Manager : Component {};

TEST(SceneSingletonTest, AMissLastsOnlyUntilTheObjectCouldBeThere) {
  testing_support::TestApp app;
  // The same lookup object is used through the whole test, so whatever it remembers from one step
  // is still there when the next one changes the scene.
  SceneSingleton<Manager> lookup("Main");
  EXPECT_EQ(lookup.Get(), nullptr);
  EXPECT_EQ(lookup.Get(), nullptr) << "the remembered miss";

  // Each way an object can become findable ends the remembered miss.
  GameObject* main = GameObject::Create("Main");
  EXPECT_EQ(lookup.Get(), nullptr) << "found, but without the component";
  // The object named Main already exists here, so adding the component is the only change that can
  // end the miss recorded just before.
  auto* first = main->AddComponent<Manager>();
  EXPECT_EQ(lookup.Get(), first);

  Object::DestroyImmediate(main);
  EXPECT_EQ(lookup.Get(), nullptr) << "a destroyed object is never returned";
  GameObject* renamed = GameObject::Create("Other");
  auto* second = renamed->AddComponent<Manager>();
  EXPECT_EQ(lookup.Get(), nullptr);
  // The rename alone has to end the miss, as nothing is created or added between the two calls.
  renamed->SetName("Main");
  EXPECT_EQ(lookup.Get(), second);

  renamed->SetActive(false);
  Object::DestroyImmediate(second);
  EXPECT_EQ(lookup.Get(), nullptr) << "hidden objects are not found by name";
  // Adding to a hidden object does not make it findable yet; it is the activation after it that
  // brings the component within reach of the name lookup.
  auto* third = renamed->AddComponent<Manager>();
  renamed->SetActive(true);
  EXPECT_EQ(lookup.Get(), third);
}

TEST(SceneSingletonTest, AChildOfAnObjectIsFoundByNameEvenWhileHidden) {
  testing_support::TestApp app;
  SceneSingleton<Manager> panel("Canvas", "GamePanel");
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* stray = GameObject::Create("GamePanel");
  stray->AddComponent<Manager>();
  EXPECT_EQ(panel.Get(), nullptr) << "an object of that name elsewhere is not the child";

  GameObject* child = GameObject::Create("GamePanel");
  auto* m = child->AddComponent<Manager>();
  child->SetActive(false);
  EXPECT_EQ(panel.Get(), nullptr);
  // Only the parent changes between the miss and the hit. The child stays inactive, so a lookup
  // under a parent must not apply the active-only rule that the lookup by a single name follows.
  child->transform()->SetParent(canvas->transform());
  EXPECT_EQ(panel.Get(), m);
}

}  // namespace

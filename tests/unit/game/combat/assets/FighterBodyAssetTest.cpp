#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "tests/unit/game/combat/assets/ArtAssetTest.h"

using namespace engine;

namespace {

// The jointed objects every body has and the fighter controller's clips move.
const char* const kJoints[] = {"Model",
                               "Model/Spine",
                               "Model/Spine/Head",
                               "Model/Spine/ArmL",
                               "Model/Spine/ArmR",
                               "Model/Spine/ArmL/HandL",
                               "Model/Spine/ArmR/HandR",
                               "Model/Spine/ArmR/HandR/Weapon",
                               "Model/LegL",
                               "Model/LegR"};

// The effects the fighter looks up directly under its root.
const char* const kEffects[] = {"Effect_Born",  "Effect_AddHP", "Effect_Hurt",
                                "NormalSlash0", "NormalSlash1", "NormalSlash2"};

std::vector<std::string> ChildNames(const Transform* t) {
  std::vector<std::string> out;
  for (const Transform* c : t->children()) out.push_back(c->gameObject()->name());
  return out;
}

class FighterBodyAsset : public art_test::ArtAssetTest, public ::testing::WithParamInterface<int> {};

TEST_P(FighterBodyAsset, HasTheJointsTheEffectsAndAFolderPerSkill) {
  GameObject* body = Spawn(Body(GetParam()));
  Transform* root = body->transform();
  for (const char* joint : kJoints) EXPECT_NE(root->Find(joint), nullptr) << joint;
  for (const char* effect : kEffects) {
    Transform* e = root->Find(effect);
    ASSERT_NE(e, nullptr) << effect;
    EXPECT_EQ(e->parent(), root) << effect;
    EXPECT_FALSE(e->gameObject()->activeSelf()) << effect << " shows before the fight asks for it";
  }
  Transform* skills = root->Find("Effect_Skill");
  ASSERT_NE(skills, nullptr);
  ASSERT_EQ(skills->childCount(), kSkills);
  // Once lifted out of their folders, the skill effects sit beside the root's own children:
  // every name must stay unique there.
  std::vector<std::string> names = ChildNames(root);
  for (int n = 0; n < kSkills; ++n) {
    Transform* folder = skills->children()[static_cast<size_t>(n)];
    EXPECT_EQ(folder->gameObject()->name(), std::to_string(n));
    EXPECT_GE(folder->childCount(), 1) << "skill " << n << " shows nothing";
    for (Transform* effect : folder->children()) {
      EXPECT_FALSE(effect->gameObject()->activeSelf()) << effect->gameObject()->name();
      names.push_back(effect->gameObject()->name());
    }
  }
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST_P(FighterBodyAsset, StandsOnItsFeetInAnUprightBody) {
  GameObject* body = Spawn(Body(GetParam()));
  auto* rb = body->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_TRUE(rb->useGravity);
  EXPECT_FALSE(rb->isKinematic);
  auto* capsule = body->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FALSE(capsule->isTrigger);
  // The root is at the feet, where the ground rays start.
  EXPECT_NEAR(capsule->center.y - capsule->height / 2, 0.0f, 0.01f);
  EXPECT_NEAR(capsule->center.x, 0.0f, 1e-6f);
  EXPECT_NEAR(capsule->center.z, 0.0f, 1e-6f);
}

// Every curve of every clip finds its object on every body: the skill effects' curves once
// the effects are lifted out of the skill's folder.
TEST_P(FighterBodyAsset, EveryClipFindsWhatItMoves) {
  GameObject* body = Spawn(Body(GetParam()));
  auto* animator = body->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(animator->controller());
  EXPECT_EQ(animator->controller().path(), "Animations/Combat/Fighter");
  Transform* root = body->transform();
  for (const AnimatorState& state : animator->controller()->states())
    for (const TransformCurve& curve : state.clip.curves) {
      if (curve.path.empty()) continue;
      Transform* target = root->Find(curve.path);
      if (!target && state.name.rfind("Skill", 0) == 0)
        target = root->Find("Effect_Skill/" + state.name.substr(5) + "/" + curve.path);
      EXPECT_NE(target, nullptr) << state.name << " moves " << curve.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, FighterBodyAsset, ::testing::Range(0, 8));

using FighterBodies = art_test::ArtAssetTest;

// Colour, silhouette and weapon: no two roles share their torso's colour, their weapon's
// parts or their head's outline.
TEST_F(FighterBodies, EveryRoleLooksItsOwn) {
  std::set<std::string> weapons, heads, colours;
  for (int role = 0; role < kRoles; ++role) {
    Transform* root = Spawn(Body(role))->transform();
    std::string weapon, head;
    for (const std::string& n : ChildNames(root->Find("Model/Spine/ArmR/HandR/Weapon"))) weapon += n + ";";
    for (const std::string& n : ChildNames(root->Find("Model/Spine/Head"))) head += n + ";";
    const Color c = root->Find("Model/Spine/Torso")->gameObject()->GetComponent<MeshRenderer>()->color;
    weapons.insert(weapon);
    heads.insert(head);
    colours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
  }
  EXPECT_EQ(weapons.size(), static_cast<size_t>(kRoles));
  EXPECT_EQ(heads.size(), static_cast<size_t>(kRoles));
  EXPECT_EQ(colours.size(), static_cast<size_t>(kRoles));
}

// Effects glow: blended and unlit, so a slash reads the same in sun and shade.
TEST_F(FighterBodies, EffectsAreBlendedAndUnlit) {
  Transform* root = Spawn(Body(0))->transform();
  std::vector<Transform*> effects;
  for (const char* e : kEffects) effects.push_back(root->Find(e));
  for (Transform* folder : root->Find("Effect_Skill")->children())
    for (Transform* e : folder->children()) effects.push_back(e);
  for (Transform* e : effects) {
    std::vector<MeshRenderer*> renderers = e->gameObject()->GetComponentsInChildren<MeshRenderer>(true);
    EXPECT_FALSE(renderers.empty()) << e->gameObject()->name();
    for (MeshRenderer* r : renderers) {
      EXPECT_TRUE(r->transparent) << r->gameObject()->name();
      EXPECT_FALSE(r->lit) << r->gameObject()->name();
    }
  }
}

}  // namespace

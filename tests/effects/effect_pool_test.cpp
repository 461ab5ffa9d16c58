// The effect pools: ten copies per kind, growth by one when a kind runs dry, return by hand,
// automatic return after the longest particle system, and the timed return on activation.
#include <gtest/gtest.h>

#include "core/game_scene.h"
#include "platform/scene/game_object.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "presentation/Effect.h"
#include "presentation/EffectManager.h"

namespace {

using core::EffectType;
using presentation::Effect;
using presentation::EffectManager;

class EffectPoolTest : public ::testing::Test {
 protected:
  // Each of these three is used by the one after it, so the order of declaration matters: they are
  // built from top to bottom and destroyed in reverse.
  plat::Resources resources{BRAWLER_ASSETS_DIR};
  plat::Scene scene{3};
  core::GameSceneScope scope{&scene, core::Managers::onDemand};
  EffectManager* manager = nullptr;

  EffectPoolTest() {
    // Has to come before Instantiate, which reads the piece through these resources.
    scene.SetResources(&resources);
    plat::GameObject* parts = scene.Instantiate("Scenes/Pieces/Fighters");
    manager = parts->Find("EffectManager")->GetComponent<EffectManager>();
  }
  // Runs whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so 0.9 s is 54 frames
  // even if the product falls slightly short of 54.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) scene.Frame(1.0f / 60);
  }
};

TEST_F(EffectPoolTest, TheEleventhAttackEffectGrowsThePoolToEleven) {
  ASSERT_EQ(EffectManager::instance(), manager);
  for (int k = 0; k <= static_cast<int>(EffectType::UpgradeDefence); ++k) {
    EXPECT_EQ(manager->EffectPool[static_cast<EffectType>(k)].size(), 10u) << k;
  }
  std::vector<plat::GameObject*> out;
  // Ten copies empty the pool, and the eleventh request has to make a new one.
  for (int i = 0; i < 11; ++i) {
    plat::GameObject* e = manager->GetEffect(EffectType::Attack);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->activeSelf());
    EXPECT_EQ(e->GetComponent<Effect>()->effectType, EffectType::Attack);
    out.push_back(e);
  }
  EXPECT_TRUE(manager->EffectPool[EffectType::Attack].empty());
  EXPECT_EQ(manager->CopyCount(EffectType::Attack), 11);
  for (auto* e : out) manager->ReturnEffect(e);
  EXPECT_EQ(manager->EffectPool[EffectType::Attack].size(), 11u);
  EXPECT_FALSE(out[10]->activeSelf());
  // A returned copy hangs under the manager again, wherever it was used.
  EXPECT_EQ(out[10]->parent(), manager->gameObject());
  manager->ReturnEffect(out[10]);
  EXPECT_EQ(manager->EffectPool[EffectType::Attack].size(), 11u) << "a second return is not stored twice";
  EXPECT_EQ(manager->GetEffect(EffectType::None), nullptr) << "a kind without a pool";
}

TEST_F(EffectPoolTest, AutomaticReturnWaitsForTheLongestParticleSystem) {
  // The full-power hit: 0.8 s on the effect itself and 1.0 s on its ring.
  plat::GameObject* e = manager->GetEffect(EffectType::PowerAttacked);
  ASSERT_NE(e, nullptr);
  // The answer is the time until the automatic return, the longest of the particle systems.
  const float d = e->GetComponent<Effect>()->StartPlay(true);
  EXPECT_FLOAT_EQ(d, 1.0f);
  EXPECT_FALSE(e->GetComponent<plat::ParticleEmitter>()->particles().empty());
  // Past the effect's own 0.8 s but short of the ring's 1.0 s, so being active here proves that
  // the ring was counted.
  Seconds(0.9f);
  EXPECT_TRUE(e->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(e->activeSelf());
  EXPECT_EQ(manager->EffectPool[EffectType::PowerAttacked].size(), 10u);

  // Without automatic return it stays out until its user gives it back.
  plat::GameObject* kept = manager->GetEffect(EffectType::Attacked);
  kept->GetComponent<Effect>()->StartPlay(false);
  Seconds(2);
  EXPECT_TRUE(kept->activeSelf());
}

TEST_F(EffectPoolTest, APositiveSelfDestroyTimeReturnsOnEveryActivation) {
  plat::GameObject* e = manager->GetEffect(EffectType::Jump);
  manager->ReturnEffect(e);
  // Set while the copy is idle, because the time takes effect when the copy is next activated.
  e->GetComponent<Effect>()->selfDestroyTime = 0.5f;
  plat::GameObject* again = nullptr;
  // The test does not rely on the order in which copies are handed out. Ten requests empty a pool
  // of ten, so this copy must come up.
  for (int i = 0; i < 10 && again != e; ++i) again = manager->GetEffect(EffectType::Jump);
  ASSERT_EQ(again, e);
  Seconds(0.4f);
  EXPECT_TRUE(e->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(e->activeSelf());
}

TEST_F(EffectPoolTest, AParticleBurstFadesAndEnds) {
  plat::GameObject* o = scene.CreateObject("Sparks");
  auto* ps = o->AddComponent<plat::ParticleEmitter>();
  ps->count = 5;
  ps->lifetime = 0.5f;
  ps->speed = 2;
  ps->Play();
  ASSERT_EQ(ps->particles().size(), 5u);
  Seconds(0.25f);
  for (const auto& p : ps->particles()) {
    // Speed 2 for 0.25 s makes a distance of 0.5. That is also half the lifetime, so the particles
    // must have faded noticeably.
    EXPECT_NEAR(glm::length(p.position - o->position()), 0.5f, 0.05f);
    EXPECT_LT(ps->AlphaOf(p), 0.6f);
  }
  // 0.55 s in all, just past the lifetime of 0.5 s.
  Seconds(0.3f);
  EXPECT_TRUE(ps->particles().empty());
  EXPECT_FALSE(ps->isPlaying());
}

}  // namespace

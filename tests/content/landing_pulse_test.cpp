// The landing's flash and sparks follow the judgement: a better landing flares wider, brighter
// and with more sparks, the flash sits under the character and is gone before the next beat, and
// the player's reduced-motion share thins the sparks.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "content/looks/landing_pulse.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/test_world.h"

using namespace game;
using game::content::LandingPulse;

namespace {

// Peaks over the watched frames, not the values at the end, so a flash that swells and fades is
// judged at its strongest. underCharacter starts true and turns false at the first stray frame.
struct Flare {
  float widest = 0, brightest = 0;
  int sparks = 0;
  bool goneAfter = false;
  bool underCharacter = true;
};

class LandingPulseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::BuildScope scope;
    score = engine::GameObject::Create("Score")->AddComponent<ScoreController>();
    character = engine::GameObject::Create("Character")->transform();
    // Away from the origin on every axis, so a flash left at its default place fails the position
    // check.
    character->localPosition = {2, 1.5f, 40};
    auto* go = engine::GameObject::Create("Landing Pulse");
    pulse = go->AddComponent<LandingPulse>();
    pulse->Score = score;
    pulse->Character = character;
    pulse->Glow = engine::GameObject::Create("Glow", go)->AddComponent<engine::MeshRenderer>();
    pulse->Glow->mesh = "quad";
    pulse->Glow->SetSharedMaterial(std::make_shared<engine::Material>("light"));
    pulse->Sparks = engine::GameObject::Create("Sparks", go)->AddComponent<engine::ParticleSystem>();
    pulse->Sparks->main.maxParticles = 1000;
  }

  // One landing judged so, watched until the flash should be gone; the character runs on.
  Flare Land(int ScoreStatusCounts::*count) {
    // Sparks left from the previous landing would otherwise be counted into this one, as one test
    // lands several times in the same world.
    pulse->Sparks->Clear();
    // Raising a count is all that signals a landing here; the member pointer picks which judgement
    // it was.
    ++(score->Counts.*count);
    Flare f;
    for (int frame = 0; frame < 30; ++frame) {
      tw.Step();
      if (frame == 0) f.sparks = pulse->Sparks->particleCount();
      // Moved after the step, so the flash was placed for the previous position and may trail by
      // one move of 0.8; the 0.81 limit below allows just that.
      character->localPosition.z += 0.8f;
      if (!pulse->Glow->enabled()) continue;
      const glm::vec3 at = pulse->Glow->transform()->position();
      f.underCharacter = f.underCharacter && std::abs(at.x - 2) < 1e-3f && std::abs(at.z - character->position().z) < 0.81f;
      f.widest = std::max(f.widest, pulse->Glow->transform()->localScale.x);
      const engine::Color c = pulse->Glow->material()->color;
      f.brightest = std::max(f.brightest, c.r + c.g + c.b);
    }
    f.goneAfter = !pulse->Glow->enabled();
    return f;
  }

  tt::test::TestWorld tw;
  ScoreController* score = nullptr;
  engine::Transform* character = nullptr;
  LandingPulse* pulse = nullptr;
};

}  // namespace

TEST_F(LandingPulseTest, ABetterLandingFlaresWiderBrighterAndWithMoreSparksUnderTheCharacter) {
  const Flare cool = Land(&ScoreStatusCounts::Cool);
  const Flare great = Land(&ScoreStatusCounts::Great);
  const Flare perfect = Land(&ScoreStatusCounts::Perfect);
  for (const Flare* f : {&cool, &great, &perfect}) {
    // Needed beside the position check, which would also pass if the flash had never been enabled.
    EXPECT_GT(f->widest, 0);
    EXPECT_TRUE(f->goneAfter) << "the flash outlives half a second";
    EXPECT_TRUE(f->underCharacter);
  }
  EXPECT_LT(cool.widest, great.widest);
  EXPECT_LT(great.widest, perfect.widest);
  EXPECT_LT(cool.brightest, great.brightest);
  EXPECT_LT(great.brightest, perfect.brightest);
  EXPECT_LT(cool.sparks, great.sparks);
  EXPECT_LT(great.sparks, perfect.sparks);
}

TEST_F(LandingPulseTest, TheReducedMotionShareThinsTheSparksButKeepsTheFlash) {
  const Flare full = Land(&ScoreStatusCounts::Perfect);
  // A static share outlives this fixture, so it is put back to 1 before the checks; a leftover
  // 0.35 would thin the sparks of later tests.
  engine::ParticleSystem::emissionShare = 0.35f;
  const Flare calm = Land(&ScoreStatusCounts::Perfect);
  engine::ParticleSystem::emissionShare = 1;
  // The limit is loose because only the trend matters: if the full burst were 40 sparks, fewer
  // than 24 would pass.
  EXPECT_LT(calm.sparks, full.sparks * 0.6f);
  EXPECT_GT(calm.sparks, 0);
  EXPECT_FLOAT_EQ(calm.widest, full.widest);
}

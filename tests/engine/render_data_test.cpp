// Renderer and colour data: material instances, particle buffers, 8-bit colour conversion.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "tests/support/test_world.h"

TEST(Color32, RoundsHalvesToEvenAndClamps) {
  // 2.5 -> 2 and 3.5 -> 4 (even), 127.5 -> 128, out of range clamps.
  EXPECT_EQ(engine::ToColor32({2.5f / 255.0f, 3.5f / 255.0f, 0.5f, 2.0f}), (engine::Color32{2, 4, 128, 255}));
  // -1 clamps to 0, and 0.2 * 255 = 51 needs no rounding choice.
  EXPECT_EQ(engine::ToColor32({-1, 1, 0.2f, 0}), (engine::Color32{0, 255, 51, 0}));
}

TEST(MeshRenderer, MaterialMakesAnInstanceOnFirstAccessAndLeavesTheSharedOneAlone) {
  tt::test::TestWorld world;
  auto shared = std::make_shared<engine::Material>("Road");
  shared->color = {0.2f, 0.4f, 0.6f, 1};
  shared->SetVector("_ScrollSpeed", {0, 1, 0, 0});
  auto* a = engine::GameObject::Create("a")->AddComponent<engine::MeshRenderer>();
  auto* b = engine::GameObject::Create("b")->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // Assigning a shared material makes no copy, so until material() is called the renderer draws
  // the shared object itself.
  EXPECT_FALSE(a->hasMaterialInstance());
  EXPECT_EQ(a->drawnMaterial(), shared.get());

  engine::Material* own = a->material();
  EXPECT_EQ(a->material(), own) << "one instance per renderer";
  EXPECT_EQ(own->color, shared->color) << "the instance starts as a copy";
  EXPECT_EQ(own->GetVector("_ScrollSpeed"), glm::vec4(0, 1, 0, 0));
  // Changes a plain field and a named vector, since a copy that still shared its vector table
  // would pass the colour check and fail the other.
  own->color.a = 0.5f;
  own->SetVector("_ScrollSpeed", {0, 3, 0, 0});
  EXPECT_EQ(shared->color.a, 1);
  EXPECT_EQ(shared->GetVector("_ScrollSpeed"), glm::vec4(0, 1, 0, 0));
  EXPECT_EQ(b->drawnMaterial(), shared.get());
  EXPECT_EQ(a->drawnMaterial(), own);
  // Having an instance does not replace the shared material, which can still be read back.
  EXPECT_EQ(a->sharedMaterial(), shared);
  // A name that was never set reads as a zero vector.
  EXPECT_EQ(own->GetVector("_Missing"), glm::vec4(0));
}

TEST(ParticleSystem, LiveParticlesReadAndWrittenBack) {
  tt::test::TestWorld world;
  auto* ps = engine::GameObject::Create("fx")->AddComponent<engine::ParticleSystem>();
  ps->main.maxParticles = 5;
  ps->main.startColor = {1, 0, 0, 1};
  ps->Emit(8);
  EXPECT_EQ(ps->particleCount(), 5) << "capped at the maximum";

  std::vector<engine::Particle> buffer(3);
  // The result is the smaller of the live count and the buffer size: 3 here, then 5 once the
  // buffer has room for 10.
  EXPECT_EQ(ps->GetParticles(buffer), 3) << "no more than the buffer holds";
  buffer.resize(10);
  const int live = ps->GetParticles(buffer);
  ASSERT_EQ(live, 5);
  EXPECT_EQ(buffer[0].startColor, (engine::Color32{255, 0, 0, 255}));
  // The buffer holds copies, so these edits reach the system only through SetParticles.
  for (int i = 0; i < live; ++i) buffer[i].startColor.a = 10;
  // The count replaces the live set: five particles were edited, the first two are kept and the
  // other three are gone.
  ps->SetParticles(buffer, 2);
  EXPECT_EQ(ps->particleCount(), 2);
  EXPECT_EQ(ps->GetParticles(buffer), 2);
  EXPECT_EQ(buffer[1].startColor.a, 10);
}

TEST(ParticleSystem, PlayAndStopReachChildSystems) {
  tt::test::TestWorld world;
  auto* root = engine::GameObject::Create("fx");
  auto* parent = root->AddComponent<engine::ParticleSystem>();
  // Created under root, so the parent system finds it through the object hierarchy.
  auto* child = engine::GameObject::Create("spark", root)->AddComponent<engine::ParticleSystem>();
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  child->Emit(3);
  // The first argument says whether children are included, and with false the child plays on.
  parent->Stop(false);
  EXPECT_TRUE(child->isPlaying());
  // The parent has already stopped, but the call must still reach the child. The second argument
  // also clears live particles, here the three emitted above.
  parent->Stop(true, true);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 0);
}

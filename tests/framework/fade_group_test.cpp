// Fade groups: alpha scaling from the captured colours, clamping, the animated form, particles.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "framework/fade/fade_group.h"
#include "framework/fade/fade_mesh_renderer.h"
#include "framework/fade/fade_particle_renderer.h"
#include "framework/fade/fade_sprite_renderer.h"
#include "tests/support/test_world.h"

using engine::GameObject;

namespace {

// Fixture with one object of each fadeable kind under a common root. Build is called by the tests
// rather than by SetUp, so that a test can choose when the group initialises or build a tree of
// its own.
class FadeGroupTest : public ::testing::Test {
 protected:
  // A group over a sprite of alpha 0.5, a mesh with a shared material and a particle system.
  void Build(game::InitializeOnEvent when = game::InitializeOnEvent::Awake) {
    engine::BuildScope scope;
    root = GameObject::Create("effects");
    sprite = GameObject::Create("glow", root)->AddComponent<engine::SpriteRenderer>();
    // Three different colour channels reveal any change to them, and an alpha of 0.5 tells a
    // product apart from the bare group value.
    sprite->color = {1, 0.8f, 0.6f, 0.5f};
    mesh = GameObject::Create("ring", root)->AddComponent<engine::MeshRenderer>();
    shared = std::make_shared<engine::Material>("Ring");
    shared->color = {0, 0, 1, 1};
    mesh->SetSharedMaterial(shared);
    particles = GameObject::Create("sparks", root)->AddComponent<engine::ParticleSystem>();
    particles->main.startColor = {1, 1, 1, 1};
    particles->main.maxParticles = 4;
    group = root->AddComponent<game::FadeGroup>();
    // Set while the build scope is still open, before the scope ends with the whole tree in place.
    group->InitializeOn = when;
    group->SetupOnEditor();  // adds the fade members
  }

  tt::test::TestWorld world;
  // These pointers stay null until Build has run; a test that skips Build must not use them.
  GameObject* root = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  engine::MeshRenderer* mesh = nullptr;
  std::shared_ptr<engine::Material> shared;
  engine::ParticleSystem* particles = nullptr;
  game::FadeGroup* group = nullptr;
};

}  // namespace

TEST_F(FadeGroupTest, AlphaIsTheCapturedAlphaTimesTheClampedGroupValue) {
  Build();
  // One member each for the sprite, the mesh and the particles; the root adds none.
  ASSERT_EQ(group->AllFadedObject.size(), 3u);
  struct Row {
    float value, spriteAlpha, meshAlpha;
  };
  // Group value 0.5 gives the sprite 0.5 * 0.5 = 0.25. The value 2 is clamped to 1, giving 0.5,
  // and -1 is clamped to 0. Mesh and particles start at alpha 1, so they share a column.
  for (const Row row : {Row{0.5f, 0.25f, 0.5f}, Row{1, 0.5f, 1}, Row{-1, 0, 0}, Row{2, 0.5f, 1}, Row{0, 0, 0}}) {
    group->AlphaChanged.Invoke(row.value);
    EXPECT_FLOAT_EQ(sprite->color.a, row.spriteAlpha) << "value " << row.value;
    // Both sides get alpha 1, so this compares red, green and blue alone.
    EXPECT_EQ(engine::Color(sprite->color.r, sprite->color.g, sprite->color.b, 1), engine::Color(1, 0.8f, 0.6f, 1));
    // material() is read here instead of the shared one, because the fade must reach this renderer
    // without touching others that use the same material.
    EXPECT_FLOAT_EQ(mesh->material()->color.a, row.meshAlpha) << "value " << row.value;
    EXPECT_FLOAT_EQ(particles->main.startColor.a, row.meshAlpha) << "value " << row.value;
  }
  EXPECT_FLOAT_EQ(shared->color.a, 1) << "the shared material is left alone at run time";
}

TEST_F(FadeGroupTest, ColourChangedAfterCaptureIsResetAtTheNextUpdate) {
  Build();
  // The next update writes the whole captured colour, not just alpha, so a colour set in between
  // is lost.
  sprite->color = {0, 0, 0, 1};
  group->AlphaChanged.Invoke(1);
  EXPECT_EQ(sprite->color, engine::Color(1, 0.8f, 0.6f, 0.5f));
}

TEST_F(FadeGroupTest, TweenGroupSendsTheStartIncreasingValuesAndExactlyTheEnd) {
  Build();
  std::vector<float> sent;
  group->AlphaChanged.AddListener([&](float v) { sent.push_back(v); });
  group->TweenGroup(0, 1, 0.4f);
  // Thirty frames at 60 per second are 0.5 s, enough for the 0.4 s animation to end.
  world.Steps(30, 1.0 / 60);
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(sent.front(), 0);
  EXPECT_EQ(sent.back(), 1);
  // Leaves out the last value, which the exact comparison above already covers.
  for (size_t i = 1; i + 1 < sent.size(); ++i) EXPECT_LE(sent[i - 1], sent[i]) << i;
  EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
}

TEST_F(FadeGroupTest, DestroyedGroupStopsItsAnimation) {
  Build();
  group->TweenGroup(1, 0, 1);
  // Two quarter-second steps bring the group value from 1 to 0.75, not to 0.5, so the animation
  // has advanced by one quarter of its second.
  world.Steps(2, 0.25);
  ASSERT_FLOAT_EQ(sprite->color.a, 0.375f);  // the sprite's 0.5 at group value 0.75
  // Destruction is deferred: the next step still sends 0.5, giving the sprite 0.5 * 0.5 = 0.25.
  // Had the animation run on, alpha would have reached 0.
  engine::Destroy(group);
  world.Steps(8, 0.25);  // would call into the destroyed group otherwise
  EXPECT_FLOAT_EQ(sprite->color.a, 0.25f) << "the destroying frame's update was the last";
}

TEST_F(FadeGroupTest, InitializeOnStartWaitsForTheFirstFrame) {
  Build(game::InitializeOnEvent::Start);
  // The capture at Start sees this 0.8, not the 0.5 set in Build, hence 0.8 * 0.5 = 0.4 after the
  // first frame.
  sprite->color.a = 0.8f;  // changed before the capture
  group->AlphaChanged.Invoke(0);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.8f) << "not initialised yet: nobody listens";
  world.Step();
  group->AlphaChanged.Invoke(0.5f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.4f);
}

TEST_F(FadeGroupTest, GatheringSkipsInactiveDescendants) {
  engine::BuildScope scope;
  auto* top = GameObject::Create("top");
  auto* hidden = GameObject::Create("hidden", top);
  hidden->AddComponent<engine::SpriteRenderer>();
  hidden->AddComponent<game::FadeSpriteRenderer>();
  // The hidden object has a fade member too, so its inactive state is the only thing that keeps it
  // out of the list.
  hidden->SetActive(false);
  GameObject::Create("shown", top)->AddComponent<game::FadeSpriteRenderer>();
  auto* g = top->AddComponent<game::FadeGroup>();
  g->GetAllFadeObject();
  EXPECT_EQ(g->AllFadedObject.size(), 1u);
}

TEST_F(FadeGroupTest, EditorPreviewWritesTheSharedMaterial) {
  Build();
  // Unlike the run-time path, the preview changes the shared material itself: 1 * 0.25 = 0.25.
  group->SetValueOnEditor(0.25f);
  EXPECT_FLOAT_EQ(shared->color.a, 0.25f);
  group->ResetValueInChild();
  EXPECT_FLOAT_EQ(group->ValueOnEditor, 1);
}

TEST(FadeParticleRenderer, MaximumParticleCountRule) {
  struct Row {
    bool loop;
    engine::MinMaxCurve rate;
    float duration;
    int expected;
  };
  // Without looping the count is rate times duration, rounded up: 3 * 1.1 = 3.3 gives 4. The
  // results 15 and 16 show that maxParticles, 7 here, does not cap it. A curve rate counts as 0
  // whatever its values, and a looping system takes maxParticles.
  const Row rows[] = {
      {false, engine::MinMaxCurve::Constant(10), 1.5f, 15},
      {false, engine::MinMaxCurve::Constant(3), 1.1f, 4},  // rounded up
      {false, engine::MinMaxCurve::Between(2, 8), 2, 16},  // the upper constant
      {false, engine::MinMaxCurve::FromCurve(engine::AnimationCurve::Constant(0, 1, 50)), 2, 0},
      {true, engine::MinMaxCurve::Constant(10), 1.5f, 7},  // looping: the maximum particles
  };
  for (const Row& row : rows) {
    engine::ParticleSystem ps;
    ps.main.loop = row.loop;
    ps.main.maxParticles = 7;
    ps.main.duration = row.duration;
    ps.emission.rateOverTime = row.rate;
    EXPECT_EQ(game::FadeParticleRenderer::MaxParticleCount(ps), row.expected)
        << "loop " << row.loop << " duration " << row.duration;
  }
}

TEST(FadeParticleRenderer, RecoloursLiveParticlesInEightBitsRoundingHalvesToEven) {
  tt::test::TestWorld world;
  auto* go = GameObject::Create("sparks");
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main.loop = true;
  ps->main.maxParticles = 10;
  ps->main.startColor = {0.2f, 0.4f, 0.6f, 1};
  auto* fade = go->AddComponent<game::FadeParticleRenderer>();
  // Sizes the particle buffer, so it has to come before UpdateAlpha; a looping system gets
  // maxParticles slots, here 10.
  fade->GetRenderObject();
  EXPECT_EQ(fade->Particles.size(), 10u);
  ps->Emit(3);
  fade->UpdateAlpha(0.5f);  // alpha 127.5 rounds to 128
  std::vector<engine::Particle> live(10);
  ASSERT_EQ(ps->GetParticles(live), 3);
  // The colour is scaled to bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(live[i].startColor, (engine::Color32{51, 102, 153, 128}));
  // Together with 3.5 below this pins the rounding: rounding halves up would give 3 here, and
  // rounding them down would give 3 there.
  fade->UpdateAlpha(2.5f / 255.0f);  // 2.5 rounds to 2
  // GetParticles fills the vector with the state at the time of the call, so it is fetched again
  // after each change.
  ps->GetParticles(live);
  EXPECT_EQ(live[0].startColor.a, 2);
  fade->UpdateAlpha(3.5f / 255.0f);  // 3.5 rounds to 4
  ps->GetParticles(live);
  EXPECT_EQ(live[2].startColor.a, 4);
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_FLOAT_EQ(ps->main.startColor.a, 3.5f / 255.0f) << "later particles get the colour too";
}

TEST(FadeParticleRenderer, NoBufferWhenTheCountIsNotPositive) {
  tt::test::TestWorld world;
  auto* go = GameObject::Create("burst");
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main.loop = false;
  // A curve rate on a system that does not loop gives a count of 0, so no buffer is made. The
  // start colour is still updated below, for particles emitted later.
  ps->emission.rateOverTime = engine::MinMaxCurve::FromCurve(engine::AnimationCurve::Linear(0, 0, 1, 10));
  auto* fade = go->AddComponent<game::FadeParticleRenderer>();
  fade->GetRenderObject();
  EXPECT_TRUE(fade->Particles.empty());
  ps->Emit(2);
  fade->UpdateAlpha(0);
  EXPECT_EQ(ps->particleCount(), 2) << "live particles untouched without a buffer";
  EXPECT_FLOAT_EQ(ps->main.startColor.a, 0);
}

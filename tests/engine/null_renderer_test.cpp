// The render step through the null backend: what each camera draws, in which batches and order.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_registry.h"
#include "tests/engine/render_scene.h"
#include "tests/support/test_world.h"

using namespace tt::test;
using engine::BlendMode;
using engine::MeshId;

// One rendered frame holds 300 tiles and a set of odd ones out. The checks read the gathered
// frame: batches say what was drawn together, and instanceSources leads from an instance back to
// its renderer.
TEST(WorldRenderer, BatchesRenderersByMeshAndBlendAndSkipsWhatCannotBeSeen) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world());
  AddCamera("cam", {0, 2, -5});
  std::vector<engine::MeshRenderer*> tiles;
  // The last tile stands at z = 1 + 299 * 0.2 = 60.8, which is 65.8 in front of the camera. The
  // count of 301 below needs the fog's end to lie far enough out to reach it.
  for (int i = 0; i < 300; ++i)
    tiles.push_back(AddShape("tile", "box", {static_cast<float>(i % 5) - 2, 0, 1.0f + i * 0.2f},
                             {i % 3 / 2.0f, 0.5f, 1, 1}));
  // Lighting is carried per instance, so this one unlit tile must not split the box batch. Tile 18
  // stays lit for comparison at the end.
  tiles[17]->material()->shader = "Unlit";
  auto* ball = AddShape("ball", "sphere", {0, 1, 2});
  auto* ghost = AddShape("ghost", "box", {0, 1, 3}, {1, 1, 1, 0.5f});
  auto* behind = AddShape("behind", "box", {0, 0, -20});
  // The camera is at z = -5 and at the same height, so this box's centre is at depth
  // fogEndDistance + 1. A unit box reaches half a unit either way: this one begins at
  // fogEndDistance + 0.5 and is dropped, while the next begins at fogEndDistance - 0.5 and is
  // kept.
  auto* fogged = AddShape("beyond the fog", "box", {0, 2, -5 + engine::RenderSettings::fogEndDistance + 1});
  auto* fogEdge = AddShape("at the fog's end", "box", {0, 2, -5 + engine::RenderSettings::fogEndDistance});
  auto* disabled = AddShape("disabled", "box", {0, 0, 5});
  disabled->SetEnabled(false);
  auto* hidden = AddShape("hidden", "box", {0, 0, 5});
  hidden->gameObject()->SetActive(false);
  engine::LogCapture log;
  auto* unknown = AddShape("unknown", "teapot", {0, 0, 5});
  tw.Step();

  const auto& frame = renderer.frame();
  ASSERT_EQ(frame.cameras.size(), 1u);
  ASSERT_EQ(frame.batches.size(), 3u) << "all boxes share one draw, whatever their colour and lighting";
  EXPECT_EQ(frame.batches[0].mesh, MeshId::Box);
  // 300 tiles and the box at the fog's end. The ghost is a box too, but its alpha of 0.5 puts it
  // in the blended batch.
  EXPECT_EQ(frame.batches[0].instanceCount, 301u);
  EXPECT_EQ(frame.batches[1].mesh, MeshId::Sphere);
  EXPECT_EQ(frame.batches[2].blend, BlendMode::Alpha) << "see-through after the opaque draws";
  for (auto* r : {behind, fogged, disabled, hidden, unknown}) EXPECT_EQ(DrawnBy(frame, 0, r), 0) << r->name();
  EXPECT_EQ(DrawnBy(frame, 0, fogEdge), 1) << "partly inside the fog's reach";
  EXPECT_EQ(DrawnBy(frame, 0, ball), 1);
  EXPECT_EQ(DrawnBy(frame, 0, ghost), 1);
  EXPECT_EQ(DrawnBy(frame, 0, tiles[17]), 1);
  const auto counts = renderer.lastCounts();
  EXPECT_EQ(counts.drawCalls, 3);
  // A box has 12 triangles. The ball, at depth 7, is close enough for the full sphere mesh, and
  // the last 12 are the ghost's.
  EXPECT_EQ(counts.triangles, 301 * 12 + engine::MeshLibrary::Get(MeshId::Sphere).triangleCount() + 12);
  // Each instance carries its renderer's colour and whether it is lit.
  const auto& first = frame.instances[frame.batches[0].firstInstance];
  // Every tile has blue 1 and differs from the others in red alone, so this check does not depend
  // on which tile comes first in the batch.
  EXPECT_EQ(first.color.z, 1.0f);
  for (size_t i = 0; i < frame.instances.size(); ++i)
    if (frame.instanceSources[i] == tiles[17] || frame.instanceSources[i] == tiles[18])
      EXPECT_EQ(frame.instances[i].lit, frame.instanceSources[i] == tiles[17] ? 0 : 1);
}

// Round meshes far enough away are drawn with fewer segments: 540x1080 at 60 degrees makes about
// 935 pixels per unit at depth 1, so a unit sphere's outline would move by 0.4 px at depth ~40
// with half the segments; a thin cylinder drops to a quarter of them further on.
TEST(WorldRenderer, RoundMeshesSmallOnScreenUseACoarserMesh) {
  // The outline error grows with size and shrinks with depth. From 0.4 px at depth 40, a unit
  // sphere with half the segments would be off by 0.8 px at 20 and about 0.27 px at 60. A sphere 3
  // units tall at 60 is off by 0.8 px again, so it keeps the full mesh.
  struct Case {
    const char* mesh;
    glm::vec3 scale;
    float depth;
    MeshId drawn;
  } cases[] = {
      {"sphere", glm::vec3(1), 20, MeshId::Sphere},
      {"sphere", glm::vec3(1), 60, MeshId::CoarseSphere},
      {"sphere", {0.2f, 3, 0.2f}, 60, MeshId::Sphere},  // tall: its outline is judged by its largest axis
      {"cylinder", {0.2f, 3, 0.2f}, 20, MeshId::CoarseCylinder},  // thin: only its round section counts
      {"cylinder", {0.2f, 3, 0.2f}, 40, MeshId::TinyCylinder},
      {"cone", glm::vec3(1), 20, MeshId::Cone},
      {"cone", glm::vec3(1), 60, MeshId::CoarseCone},
      {"box", glm::vec3(1), 60, MeshId::Box},
  };
  for (const auto& c : cases) {
    // A fresh world for each case leaves the shape alone in the frame, so the batch and triangle
    // counts belong to it.
    TestWorld tw;
    auto& renderer = HeadlessRenderer(tw.world());
    AddCamera("cam", {0, 0, 0});
    auto* shape = AddShape("shape", c.mesh, {0, 0, c.depth});
    shape->transform()->localScale = c.scale;
    tw.Step();
    const auto& frame = renderer.frame();
    ASSERT_EQ(frame.batches.size(), 1u) << c.mesh << " at " << c.depth;
    EXPECT_EQ(frame.batches[0].mesh, c.drawn) << c.mesh << " at " << c.depth;
    EXPECT_EQ(renderer.lastCounts().triangles, engine::MeshLibrary::Get(c.drawn).triangleCount());
  }
}

TEST(WorldRenderer, CamerasRenderInDepthOrderAndOnlyTheirLayers) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world());
  // The cameras are created out of order, with depths 5, -1 and 0, so creation order cannot pass
  // for depth order.
  auto* ui = AddCamera("overlay", {0, 0, -5}, 5);
  ui->cullingMask = 1u << 5;
  ui->clearFlags = engine::CameraClearFlags::Depth;
  auto* main = AddCamera("main", {0, 0, -5}, -1);
  // Every layer but 5, up to and including 31, which the box named "other" uses to test the mask's
  // top bit.
  main->cullingMask = ~(1u << 5);
  main->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  auto* off = AddCamera("off", {0, 0, -5}, 0);
  off->SetEnabled(false);
  // All three boxes stand in the same place, so the layer masks alone decide which camera draws
  // which.
  auto* world = AddShape("world", "box", {0, 0, 0}, engine::Color::White(), 0);
  auto* overlay = AddShape("overlay", "box", {0, 0, 0}, engine::Color::White(), 5);
  auto* other = AddShape("other", "box", {0, 0, 0}, engine::Color::White(), 31);
  tw.Step();

  const auto& frame = renderer.frame();
  ASSERT_EQ(frame.cameras.size(), 2u) << "a disabled camera draws nothing";
  EXPECT_EQ(frame.cameras[0].camera, main);
  EXPECT_EQ(frame.cameras[1].camera, ui);
  EXPECT_EQ(frame.cameras[0].background, main->backgroundColor);
  EXPECT_EQ(frame.cameras[1].clearFlags, engine::CameraClearFlags::Depth);
  EXPECT_EQ(DrawnBy(frame, 0, world), 1);
  EXPECT_EQ(DrawnBy(frame, 0, other), 1);
  EXPECT_EQ(DrawnBy(frame, 0, overlay), 0);
  EXPECT_EQ(DrawnBy(frame, 1, overlay), 1);
  EXPECT_EQ(DrawnBy(frame, 1, world), 0);
  // "world" and "other" share the main camera's draw, and the overlay camera adds the second.
  EXPECT_EQ(renderer.lastCounts().drawCalls, 2);
}

TEST(WorldRenderer, BlendedDrawsGoBackToFrontAndBreakBatchesOnlyWhenTheKindChanges) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world());
  AddCamera("cam", {0, 0, -10});
  auto* near = AddShape("near", "box", {0, 0, 0}, {1, 1, 1, 0.5f});
  auto* far = AddShape("far", "box", {0, 0, 10}, {1, 1, 1, 0.5f});
  auto* middle = AddShape("middle", "sphere", {0, 0, 5}, {1, 1, 1, 0.5f});
  auto* glow = AddShape("glow", "box", {0, 0, 20}, {1, 1, 1, 1});
  // The glow's alpha is 1, so it is the shader that puts it among the blended draws.
  glow->material()->shader = "Unlit/Additive";
  tw.Step();
  const auto& frame = renderer.frame();
  // From z = -10 the depths are 30 for the glow, 20 for far, 15 for middle and 10 for near. Far
  // and near are of the same kind, but the sphere between them keeps them apart: merging them
  // would break the back-to-front order.
  ASSERT_EQ(frame.batches.size(), 4u);
  const engine::Component* order[] = {glow, far, middle, near};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(frame.instanceSources[frame.batches[i].firstInstance], order[i]) << i;
  EXPECT_EQ(frame.batches[0].blend, BlendMode::Additive);
  EXPECT_EQ(frame.instances[frame.batches[0].firstInstance].lit, 0) << "additive glows are unlit";
  EXPECT_EQ(frame.instances[frame.batches[1].firstInstance].lit, 1);

  // Two see-through boxes next to each other in depth share a draw.
  middle->gameObject()->transform()->localPosition.z = 30;
  // The sphere is now furthest away, at depth 40. The order becomes sphere, glow, far, near, and
  // the last two merge, which leaves three batches.
  tw.Step();
  EXPECT_EQ(renderer.frame().batches.size(), 3u);
}

TEST(WorldRenderer, ScrollSpeedMovesTheRoadTextureOncePerFrame) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world());
  AddCamera("cam", {0, 1, -5});
  auto* road = AddShape("road", "box", {0, 0, 5});
  auto* twin = engine::GameObject::Create("twin")->AddComponent<engine::MeshRenderer>();
  twin->mesh = "box";
  // Both renderers hold the same material object. If the scroll advanced once per renderer, the
  // offset below would be 0.15 instead of 0.075.
  twin->SetSharedMaterial(road->sharedMaterial());
  road->sharedMaterial()->SetVector("_ScrollSpeed", {0, 0.25f, 0, 0});
  road->sharedMaterial()->SetVector("_Tiling", {1, 8, 0, 0});
  for (int i = 0; i < 3; ++i) tw.Step(0.1);
  const auto& frame = renderer.frame();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].texture, engine::TextureRegistry::kStripes);
  const glm::vec4 uv = frame.instances[0].uvTransform;
  EXPECT_NEAR(uv.y, 0.075f, 1e-5f) << "3 frames of 0.1 s at 0.25, advanced once though two renderers share it";
  // The transform keeps the scroll offset in x and y and the tiling in z and w.
  EXPECT_EQ(glm::vec2(uv.z, uv.w), glm::vec2(1, 8));
  EXPECT_EQ(frame.instances[1].uvTransform, uv);
}

TEST(WorldRenderer, ParticlesSimulateEmitAndDrawAsOneBillboardRun) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world());
  auto* cam = AddCamera("cam", {0, 0, -5});
  auto* go = engine::GameObject::Create("fx");
  go->transform()->SetLocalEulerAngles({-90, 0, 0});  // forward points up
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main.startLifetime = 0.5f;
  ps->main.startSpeed = 2;
  ps->main.duration = 1;
  ps->main.loop = false;
  // With no spread the particles fly straight along the object's forward axis, so height is simply
  // speed times time.
  ps->shape.angle = 0;
  ps->emission.rateOverTime = engine::MinMaxCurve::Constant(20);
  ps->emission.bursts = {{0, 5}};
  ps->overLifetime.enabled = true;
  ps->overLifetime.colorEnd = {1, 1, 1, 0};
  ps->renderer.blend = engine::ParticleBlend::Additive;
  ASSERT_TRUE(ps->isPlaying()) << "plays on awake";

  tw.Step(0.1);
  EXPECT_EQ(ps->particleCount(), 5 + 2) << "the burst and 0.1 s at 20/s";
  tw.Step(0.1);
  std::vector<engine::Particle> live(100);
  const int n = ps->GetParticles(live);
  // 5 from the burst and 2 from each of the two steps. The buffer of 100 leaves room for all of
  // them.
  ASSERT_EQ(n, 9);
  // Particles start moving the frame after their birth.
  EXPECT_NEAR(live[0].position.y, 0.2f, 1e-4f) << "the burst has flown 0.1 s at 2 up";
  EXPECT_NEAR(live[0].position.x, 0, 1e-4f);

  const auto& frame = renderer.frame();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].blend, BlendMode::Additive);
  EXPECT_EQ(frame.batches[0].mesh, MeshId::Quad);
  EXPECT_EQ(frame.batches[0].instanceCount, 9u);
  EXPECT_NEAR(frame.instances[0].color.a, 0.8f, 1e-4f) << "0.1 s into a 0.5 s life fades 20 %";
  EXPECT_NEAR(frame.instances[8].color.a, 1.0f, 1e-4f) << "just born";
  (void)cam;

  // Emission ends with the duration; the system stops once the last particle has died.
  tw.Steps(8, 0.1);
  // Ten steps make 1.0 s, the whole duration. Particles live 0.5 s at 20 per second, so about ten
  // are still in flight, and they keep the system playing.
  const int atEnd = ps->particleCount();
  EXPECT_GT(atEnd, 0);
  EXPECT_TRUE(ps->isPlaying());
  tw.Steps(2, 0.1);
  EXPECT_LT(ps->particleCount(), atEnd) << "none born after the duration";
  // This brings the time to 1.7 s. The last particles were born by 1.0 s and are dead by 1.5 s.
  tw.Steps(5, 0.1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(renderer.frame().batches.empty());
}

TEST(WorldRenderer, SpritesAndLightsAreGathered) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world());
  AddCamera("cam", {0, 0, -5});
  auto* sprite = engine::GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
  sprite->color = {1, 0, 0, 1};
  auto* sun = engine::GameObject::Create("sun");
  sun->transform()->SetLocalEulerAngles({90, 0, 0});  // shining straight down
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1, 0.5f, 0.5f, 1};
  light->intensity = 2;
  tw.Step();
  const auto& frame = renderer.frame();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].mesh, MeshId::Quad);
  // The sprite's alpha is 1, yet it goes into the blended pass, unlike an opaque mesh.
  EXPECT_EQ(frame.batches[0].blend, BlendMode::Alpha);
  EXPECT_EQ(frame.instances[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_NEAR(frame.light.direction.y, -1, 1e-5f);
  // Colour times intensity: (1, 0.5, 0.5) * 2. The result may exceed 1 and is not clamped.
  EXPECT_EQ(frame.light.color, glm::vec3(2, 1, 1));
}

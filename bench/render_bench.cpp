// A gameplay-sized frame: ~300 tiles on a road, a ball, sparks and a score label, collected and
// drawn through the GLES3 backend in an offscreen window (540×1080, Mesa's software renderer
// here), and collected alone through the null backend.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/present/world_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/gles3_render_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"

namespace {

using engine::GameObject;

// Adds one drawable object to the scene, named after its mesh. The material pointer is taken by
// value and moved on, so a caller can pass the same material for many shapes and keep its own
// copy.
void Shape(const char* mesh, glm::vec3 position, glm::vec3 scale, std::shared_ptr<engine::Material> material) {
  auto* go = GameObject::Create(mesh);
  go->transform()->localPosition = position;
  go->transform()->localScale = scale;
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->SetSharedMaterial(std::move(material));
}

// Fills the current world with the test scene. The objects are created without naming a world, so
// one has to exist first, as it does in both benchmarks. With 0 tiles the road, ball, sparks and
// label remain, which gives the base cost to compare the tiled frames with.
void BuildScene(int tiles, const char* tileMesh) {
  auto* cam = GameObject::Create("cam");
  cam->transform()->localPosition = {0, 4, -6};
  cam->transform()->SetLocalEulerAngles({25, 0, 0});
  cam->AddComponent<engine::Camera>();
  auto road = std::make_shared<engine::Material>("road");
  road->SetVector("_ScrollSpeed", {0, 1, 0, 0});
  // Centred at z 60 and 140 long, the road runs from z -10 to 130 for a unit box. The 300th tile
  // lies at 2 + 299 × 0.4 = 121.6, so a count much above 320 would run off its end.
  Shape("box", {0, -0.05f, 60}, {4, 0.1f, 140}, road);
  // Three materials serve all the tiles. Lane and colour both come from i % 3, so the left lane is
  // red, the middle one green and the right one blue.
  std::shared_ptr<engine::Material> colours[3];
  for (int i = 0; i < 3; ++i) {
    colours[i] = std::make_shared<engine::Material>("tile");
    colours[i]->color = {i == 0 ? 1.0f : 0.2f, i == 1 ? 1.0f : 0.2f, i == 2 ? 1.0f : 0.2f, 1};
  }
  // Tiles in three lanes, spaced along the road as a fast song would.
  for (int i = 0; i < tiles; ++i)
    Shape(tileMesh, {static_cast<float>(i % 3 - 1) * 1.2f, 0.1f, 2.0f + i * 0.4f}, {1, 0.2f, 1}, colours[i % 3]);
  Shape("sphere", {0, 0.7f, 1}, glm::vec3(0.8f), colours[0]);
  auto* fx = GameObject::Create("fx");
  // Turns the effect's +z axis to +y, so what it sends forward goes up.
  fx->transform()->SetLocalEulerAngles({-90, 0, 0});
  auto* ps = fx->AddComponent<engine::ParticleSystem>();
  // 40 particles a second that live for one second settle at about 40 alive.
  ps->emission.rateOverTime = engine::MinMaxCurve::Constant(40);
  ps->main.startLifetime = 1;
  ps->main.startSize = 0.3f;
  auto* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* label = GameObject::CreateUI("score", canvas)->AddComponent<engine::TextLabel>();
  label->gameObject()->rectTransform()->sizeDelta = {900, 200};
  label->text = "12345 <size=80><sprite=0></size>";
  label->fontSize = 100;
}

// Reads the counts of the last frame drawn, so call it after the loop and while the world still
// exists.
void Report(benchmark::State& state, const engine::WorldRenderer& renderer) {
  const auto& c = renderer.lastCounts();
  state.counters["draw_calls"] = c.drawCalls;
  state.counters["triangles"] = c.triangles;
  state.counters["instances"] = c.instances;
}

void BM_Gles3Frame(benchmark::State& state) {
  // The last argument 0 keeps a driver already set in the environment. It has to come before the
  // window opens, when SDL picks its driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = engine::Window::Open({.title = "bench", .hidden = true}, error);
  if (!window) {
    state.SkipWithError(("no GL: " + error).c_str());
    return;
  }
  // The size callback holds this plain pointer, so the window must outlive the backend. It is
  // declared first and therefore destroyed last.
  auto* w = window.get();
  auto backend = engine::Gles3RenderBackend::Create([w] { return w->drawableSize(); }, error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Taken before the backend is moved into the renderer, which leaves the local pointer empty; the
  // loop still needs it for Finish().
  auto* gles = backend.get();
  state.SetLabel(gles->rendererName());
  {
    // The inner block destroys the world while the window is still open.
    engine::World world;
    auto& renderer = world.Service<engine::WorldRenderer>();
    renderer.SetBackend(std::move(backend));
    BuildScene(static_cast<int>(state.range(0)), state.range(1) ? "rounded_box" : "box");
    for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);  // warm up: textures, buffers, particles
    for (auto _ : state) {
      world.Tick(1.0 / 60);
      gles->Finish();  // the software rasteriser's work is part of the frame
    }
    Report(state, renderer);
  }
}
// Arguments: tiles, and whether they are rounded boxes (else plain boxes).
BENCHMARK(BM_Gles3Frame)->Args({0, 0})->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same kind of scene and warm-up as BM_Gles3Frame, but with no window or GL, so nothing here
// can be skipped for lack of them and there is no Finish() to wait for.
void BM_CollectFrame(benchmark::State& state) {
  engine::World world;
  auto& renderer = world.Service<engine::WorldRenderer>();
  renderer.SetBackend(std::make_unique<engine::NullRenderBackend>());
  BuildScene(static_cast<int>(state.range(0)), "rounded_box");
  for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);
  for (auto _ : state) world.Tick(1.0 / 60);
  Report(state, renderer);
}
BENCHMARK(BM_CollectFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

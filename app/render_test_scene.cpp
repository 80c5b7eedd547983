/*
 * Builds a fixed scene in code, with no randomness in the layout, so that runs can be compared. A
 * camera and a light come first, then meshes made through one helper, a particle emitter, and a
 * canvas with a text label and a partly filled bar. The objects are made through GameObject's
 * static creators and no handle is returned to the caller.
 */
#include "app/render_test_scene.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace app {

namespace {

using engine::Color;
using engine::GameObject;

// Makes one object with its own material, so a colour set for one shape doesn't spill over to
// others of the same name, such as the thirty tiles. The renderer is returned for callers that
// adjust the material further, as the road does.
engine::MeshRenderer* Shape(const char* name, const char* mesh, glm::vec3 position, glm::vec3 scale, Color color) {
  auto* go = GameObject::Create(name);
  go->transform()->localPosition = position;
  go->transform()->localScale = scale;
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  auto material = std::make_shared<engine::Material>(name);
  material->color = color;
  r->SetSharedMaterial(material);
  return r;
}

}  // namespace

void BuildRenderTestScene() {
  auto* cam = GameObject::Create("Main Camera");
  cam->transform()->localPosition = {0, 4, -6};
  cam->transform()->SetLocalEulerAngles({25, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};

  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>()->intensity = 0.8f;

  // Centred at z 40 and scaled to 100, a box of unit size runs from z -10 to 90, under all the
  // tiles; half its 0.1 thickness below zero puts its top at y 0.
  auto* road = Shape("Road", "box", {0, -0.05f, 40}, {4, 0.1f, 100}, {0.35f, 0.32f, 0.45f, 1});
  road->material()->SetVector("_ScrollSpeed", {0, -0.8f, 0, 0});
  road->material()->SetVector("_Tiling", {1, 12, 0, 0});

  const Color colors[] = {{0.95f, 0.3f, 0.35f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.3f, 0.5f, 0.95f, 1}};
  // Three lanes at x -1.2, 0 and 1.2, one tile each 2.5 along z, with the colour following the
  // lane. Tile 4 has 4 % 3 = 1, so it sits at x 0, z 12 in the second colour; the last, tile 29,
  // is at z 74.5.
  for (int i = 0; i < 30; ++i)
    Shape("Tile", "rounded_box", {static_cast<float>(i % 3 - 1) * 1.2f, 0.1f, 2.0f + i * 2.5f}, {1, 0.2f, 1},
          colors[i % 3]);
  Shape("Ball", "sphere", {0, 0.7f, 1}, {0.8f, 0.8f, 0.8f}, {1, 0.85f, 0.2f, 1});
  Shape("Cone", "cone", {-2.8f, 0.5f, 8}, {0.8f, 1, 0.8f}, {0.2f, 0.6f, 0.3f, 1});
  Shape("Pillar", "cylinder", {2.8f, 1, 8}, {0.6f, 1, 0.6f}, {0.9f, 0.9f, 0.85f, 1});

  auto* sparks = GameObject::Create("Sparks");
  sparks->transform()->localPosition = {1.6f, 0.3f, 3};
  sparks->transform()->SetLocalEulerAngles({-90, 0, 0});
  auto* ps = sparks->AddComponent<engine::ParticleSystem>();
  ps->main.startLifetime = 0.8f;
  ps->main.startSize = 0.25f;
  ps->main.startSpeed = 3;
  ps->main.gravityModifier = 0.5f;
  ps->main.startColor = {1, 0.8f, 0.3f, 1};
  // At 40 a second and a lifetime of 0.8 s, about 32 sparks are alive once the emitter has
  // settled.
  ps->emission.rateOverTime = engine::MinMaxCurve::Constant(40);
  ps->overLifetime.enabled = true;
  ps->renderer.blend = engine::ParticleBlend::Additive;

  auto* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* score = GameObject::CreateUI("Score", canvas);
  auto* rt = score->rectTransform();
  // Anchor and pivot are the same point, the middle of the top edge, so the offset of -60 is the
  // gap between the two top edges.
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -60};
  rt->sizeDelta = {900, 160};
  auto* label = score->AddComponent<engine::TextLabel>();
  label->text = "1234 <size=90><sprite=0></size>";
  label->fontSize = 110;
  auto* bar = GameObject::CreateUI("Progress", canvas);
  rt = bar->rectTransform();
  // The anchors span 0.1 to 0.9 of the canvas width, so the bar takes 80% of it at any size; the
  // zero width in sizeDelta adds nothing to that.
  rt->anchorMin = {0.1f, 0};
  rt->anchorMax = {0.9f, 0};
  rt->pivot = {0.5f, 0};
  rt->anchoredPosition = {0, 80};
  rt->sizeDelta = {0, 40};
  auto* image = bar->AddComponent<engine::Image>();
  image->type = engine::ImageType::Filled;
  image->fillAmount = 0.6f;
  image->color = {1, 1, 1, 0.9f};
}

}  // namespace app

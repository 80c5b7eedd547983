/*
 * Builds the menus' backdrop: four full-screen looks, each a tinted base with three soft glows
 * under one fade, and a single particle system above them. Data runs from the Looks() table
 * through BuildLook, and the tween it returns is stored in the controller field at the same index,
 * so the table and the field list must keep one order. The fades are only configured and reset
 * here, not played.
 */
#include "content/ui/menu_background.h"

#include <array>
#include <string>

#include "content/ui/theme.h"
#include "content/ui/ui_build.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/image.h"
#include "framework/tween/tween_ui_alpha.h"
#include "screens/background_controller.h"

namespace game::content::ui {

namespace {

// A big soft light: the atlas's blurred disc, tinted.
struct Glow {
  glm::vec2 centre;  // 0..1 of the screen
  float size;        // canvas units across
  engine::Color color;
};

struct CategoryLook {
  const char* name;
  engine::Color base;
  std::array<Glow, 3> glows;
};

// Each tab its own mood, all dark enough for white text: ALL the theme's indigo, POP warm pinks,
// EDM electric blue and violet, MORE teal and a touch of gold.
const std::array<CategoryLook, 4>& Looks() {
  static const std::array<CategoryLook, 4> looks = {{
      {"BackAll",
       {0.09f, 0.07f, 0.2f, 1},
       {{{{0.15f, 0.8f}, 1500, {0.45f, 0.2f, 0.75f, 0.65f}},
         {{0.9f, 0.45f}, 1300, {0.15f, 0.35f, 0.8f, 0.45f}},
         {{0.3f, 0.05f}, 1400, {0.85f, 0.25f, 0.55f, 0.35f}}}}},
      {"BackPop",
       {0.17f, 0.05f, 0.16f, 1},
       {{{{0.85f, 0.85f}, 1500, {0.95f, 0.35f, 0.55f, 0.5f}},
         {{0.1f, 0.4f}, 1300, {1.0f, 0.55f, 0.3f, 0.35f}},
         {{0.7f, 0.05f}, 1400, {0.75f, 0.25f, 0.8f, 0.4f}}}}},
      {"BackEdm",
       {0.03f, 0.07f, 0.18f, 1},
       {{{{0.2f, 0.7f}, 1500, {0.1f, 0.6f, 0.95f, 0.45f}},
         {{0.95f, 0.3f}, 1300, {0.55f, 0.2f, 0.95f, 0.5f}},
         {{0.4f, 0.0f}, 1200, {0.1f, 0.9f, 0.85f, 0.3f}}}}},
      {"BackMore",
       {0.04f, 0.12f, 0.12f, 1},
       {{{{0.8f, 0.75f}, 1500, {0.1f, 0.65f, 0.55f, 0.45f}},
         {{0.1f, 0.3f}, 1300, {0.95f, 0.75f, 0.25f, 0.3f}},
         {{0.6f, 0.0f}, 1400, {0.2f, 0.5f, 0.8f, 0.35f}}}}},
  }};
  return looks;
}

KivTweenUIAlpha* BuildLook(engine::GameObject* parent, const CategoryLook& look) {
  auto* layer = Fill(look.name, parent);
  layer->AddComponent<engine::CanvasGroup>();  // the fade takes the glows with it
  AddImage(layer, look.base)->raycastTarget = false;
  for (size_t i = 0; i < look.glows.size(); ++i) {
    const Glow& g = look.glows[i];
    // The anchor is the glow's centre and the size is in canvas units, so a glow moves with the
    // screen's shape but keeps its size. On a canvas 1080 wide, centre x 0.15 is 162, and a
    // 1500-wide glow spans -588 to 912, bleeding off the left edge.
    auto* glow = Place("Glow " + std::to_string(i), layer, g.centre, {0.5f, 0.5f}, {0, 0}, {g.size, g.size});
    AddImage(glow, g.color, engine::FontAtlas::kSoft)->raycastTarget = false;
  }
  auto* fade = layer->AddComponent<KivTweenUIAlpha>();
  fade->FromValue = 0;
  fade->ToValue = 1;
  fade->Duration = 0.3f;
  fade->EnableBeforeForward = true;
  fade->DisableAfterReverse = true;
  // Reset comes last so that it works with the final range, duration and flags.
  fade->Reset();
  return fade;
}

// Specks of light drifting up the whole screen, growing and fading as they go.
engine::ParticleSystem* BuildSpecks(engine::GameObject* parent) {
  auto* go = Place("Particles", parent, {0.5f, 0.5f}, {0, -700}, {10, 10});
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main.duration = 4;
  ps->main.startLifetime = 9;
  ps->main.startSpeed = 110;
  ps->main.startSize = 26;
  ps->main.startColor = {0.8f, 0.85f, 1.0f, 0.55f};
  ps->main.maxParticles = 60;
  ps->shape.angle = 12;
  ps->shape.radius = 900;
  // Five specks a second living nine seconds make about 45 at once, under the cap of 60. A rate
  // above about 6.6 would reach the cap unless the lifetime shrinks.
  ps->emission.rateOverTime = engine::MinMaxCurve::Constant(5);
  ps->overLifetime.enabled = true;
  ps->overLifetime.colorEnd = {1, 1, 1, 0};
  ps->overLifetime.sizeEnd = 2.2f;
  ps->renderer.blend = engine::ParticleBlend::Additive;
  return ps;
}

}  // namespace

void BuildMenuBackground(engine::GameObject* canvas) {
  auto* root = Fill("Background", canvas);
  auto* background = root->AddComponent<BackgroundController>();
  // Same order as Looks(). The loop below runs to the table's size, so a new look needs a slot
  // here too.
  KivTweenUIAlpha** slots[] = {&background->TweenUIBackAll, &background->TweenUIBackPop, &background->TweenUIBackEdm,
                               &background->TweenUIBackMore};
  for (size_t i = 0; i < Looks().size(); ++i) *slots[i] = BuildLook(root, Looks()[i]);
  background->BackgroundParticles = BuildSpecks(root);
}

engine::Color MenuVeil() {
  // A copy, so changing the alpha leaves the shared palette's ink opaque.
  engine::Color veil = Colors().ink;
  veil.a = 0.45f;
  return veil;
}

}  // namespace game::content::ui

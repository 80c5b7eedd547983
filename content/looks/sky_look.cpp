#include "content/looks/sky_look.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game::content {

namespace {
float Weight(const SkyLook::Scheme& s) {
  if (!s.group || !s.group->gameObject()->activeSelf()) return 0;
  return std::max(s.group->alpha, 0.0f);
}

// Where the horizontal plane's horizon crosses the view, as a fraction of its height from the
// bottom: the camera looks down, so the horizon sits above the middle.
float HorizonOf(const engine::Camera& camera) {
  const glm::vec3 forward = camera.transform()->forward();
  const float pitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f));  // positive looking down
  const float half = glm::radians(camera.fieldOfView) / 2;
  return std::clamp(0.5f + std::tan(pitch) / std::tan(half) / 2, 0.0f, 1.0f);
}
}  // namespace

bool SkyLook::Blend(engine::Color& top, engine::Color& horizon) const {
  float total = 0;
  top = horizon = engine::Color(0, 0, 0, 0);
  for (const Scheme& s : Schemes) {
    const float w = Weight(s);
    top = top + s.top * w;
    horizon = horizon + s.horizon * w;
    total += w;
  }
  if (total <= 0) return false;
  top = top * (1 / total);
  horizon = horizon * (1 / total);
  return true;
}

void SkyLook::LateUpdate() {
  engine::Color top, horizon;
  if (!Camera || !Blend(top, horizon)) return;
  Camera->backgroundColor = {horizon.r, horizon.g, horizon.b, 1};
  Camera->skyColor = {top.r, top.g, top.b, 1};
  Camera->skyHorizon = HorizonOf(*Camera);
  float total = 0;
  for (const Scheme& s : Schemes) total += Weight(s);
  for (size_t m = 0; m < Materials.size(); ++m) {
    engine::Color c(0, 0, 0, 0);
    for (const Scheme& s : Schemes)
      if (m < s.scenery.size()) c = c + s.scenery[m] * (Weight(s) / total);
    Materials[m]->color = c;
  }
}

}  // namespace game::content

#pragma once
// SkyLook: gives the run's camera the sky of the map's current colour scheme — the sky colour at
// the top of the view, the horizon colour at the horizon, which is also the colour distance fog
// fades into — and tints the map's scenery. Each scheme counts with its backdrop group's alpha,
// so the cross-fade of a colour change carries the whole palette with it.
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/canvas_group.h"

namespace game::content {

class SkyLook : public engine::Behaviour {
 public:
  struct Scheme {
    engine::CanvasGroup* group = nullptr;  // the scheme's backdrop group: shown while active, by its alpha
    engine::Color top, horizon;
    std::vector<engine::Color> scenery;  // one colour per entry of Materials
  };
  engine::Camera* Camera = nullptr;
  std::vector<Scheme> Schemes;
  std::vector<std::shared_ptr<engine::Material>> Materials;  // the scenery's, tinted per scheme

  // The blend of the shown schemes' colours by their weights; false when none is shown.
  bool Blend(engine::Color& top, engine::Color& horizon) const;

 protected:
  void LateUpdate() override;
  unsigned Phases() const override { return engine::kPhaseLateUpdate; }
};

}  // namespace game::content

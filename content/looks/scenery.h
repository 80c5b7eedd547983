#pragma once
// The scenery behind the path, built from procedural meshes for each map: far silhouettes
// (a skyline, dunes, a tree line), nearer pieces, glowing lamps along the road's edges and lights
// in the sky (stars, a low sun, fireflies). SceneryScroll keeps the pieces around the run as it
// travels; SkyLook tints their materials with the current colour scheme.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "content/looks/map_schemes.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"

namespace game::content {

class SceneryScroll : public engine::Behaviour {
 public:
  struct Piece {
    engine::Transform* transform;
    glm::vec3 base;      // its place relative to the run's start
    float follow;        // 0 stays in the world; 1 travels with the run (fixed on screen); between: parallax
    float bob;           // world units of a slow up-and-down sway (fireflies), 0 for none
  };
  engine::Transform* Anchor = nullptr;  // what travels along the path with the run
  float Behind = 60;                    // how far behind the anchor pieces reappear ahead
  float Span = 520;                     // the length of road the pieces repeat over
  std::vector<Piece> Pieces;

 protected:
  void LateUpdate() override;
  unsigned Phases() const override { return engine::kPhaseLateUpdate; }
};

struct Scenery {
  std::vector<std::shared_ptr<engine::Material>> materials;
};

// Builds the map's scenery under parent; materials come back in the order SceneryColors fills.
Scenery BuildScenery(engine::GameObject* parent, engine::Transform* anchor, MapTypeID type);
// The scenery's colours in one of the map's schemes, derived from its sky and road.
std::vector<engine::Color> SceneryColors(MapTypeID type, const MapScheme& scheme);

}  // namespace game::content

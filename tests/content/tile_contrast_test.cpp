// Every tile in its display window stays readable: at the distance of the farthest tile shown
// (StartTileDuration ahead of the character, at the lane's edge), the fog leaves at least 70 % of
// the tile's brightness contrast against the road, on every map and scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "content/looks/map_schemes.h"
#include "content/looks/sky_look.h"
#include "content/prefabs/gameplay_template.h"
#include "content/prefabs/map_prefab.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_color_controller.h"
#include "gameplay/map_controller.h"
#include "run/gameplay_config_fields.h"
#include "tests/support/test_world.h"

using namespace game;
using namespace game::content;

namespace {

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) { return engine::Color::LerpUnclamped(a, b, t); }

// The shader's fog: linear in distance between the start and the end.
float FogAt(float distance) {
  const float start = engine::RenderSettings::fogStartDistance, end = engine::RenderSettings::fogEndDistance;
  if (!engine::RenderSettings::fog) return 0;
  return std::clamp((distance - start) / std::max(end - start, 1e-3f), 0.0f, 1.0f);
}

}  // namespace

TEST(TileContrast, TheFarthestShownTileKeepsSeventyPercentOfItsContrastOnEveryMapAndScheme) {
  tt::test::TestWorld tw;
  GameplayController* c = nullptr;
  {
    engine::BuildScope scope;
    c = BuildGameplayTemplate(nullptr);
  }
  // The camera rides the character: its offset from the rig is its place relative to the character.
  const auto cameras = c->CameraController->gameObject()->GetComponentsInChildren<engine::Camera>(true);
  ASSERT_EQ(cameras.size(), 1u);
  const glm::vec3 eye = cameras[0]->transform()->position() - c->CameraController->CameraGameplay->position();
  const GameplayConfigFields& config = GameplayConfigFields::Current();
  const glm::vec3 farthest(kLaneHalfWidth, 0, config.RunSpeed * config.StartTileDuration);
  const float fog = FogAt(glm::distance(eye, farthest));

  int checked = 0;
  for (MapColorController* map : c->MapController->MapColorControllers) {
    const auto* sky = map->gameObject()->GetComponent<SkyLook>();
    ASSERT_NE(sky, nullptr);
    const MapLook& look = MapLooks()[static_cast<size_t>(map->MapTypeID) - 1];
    for (size_t i = 0; i < look.schemes.size(); ++i) {
      const MapScheme& scheme = look.schemes[i];
      // The fog fades into the sky's horizon colour, which the map's sky look gives the camera.
      const engine::Color into = sky->Schemes[i].horizon;
      for (const TileScheme& tile : TileSchemes()) {
        SCOPED_TRACE(std::string(look.name) + " scheme " + std::to_string(i) + " tile " +
                     std::to_string(static_cast<int>(tile.id)));
        for (const engine::Color& face : {tile.normal, tile.hit}) {
          const float clear = std::fabs(RelativeLuminance(face) - RelativeLuminance(scheme.road));
          const float fogged =
              std::fabs(RelativeLuminance(Mix(face, into, fog)) - RelativeLuminance(Mix(scheme.road, into, fog)));
          EXPECT_GE(fogged, 0.7f * clear);
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 3 * 4 * 4 * 2);
}

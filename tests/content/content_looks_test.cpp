/*
 * Checks the colour tables of the maps and tiles, and the gameplay template built from them. The
 * first two tests read the tables alone: tiles must contrast with the road, and the colour ids
 * must be complete. The last test builds the template in a test world, follows its wiring from the
 * controller down to the maps, then builds a tile and compares its materials with the same tables.
 * The colour id ties it all together, since a map's scheme and a tile's scheme meet only through
 * it.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/looks/map_schemes.h"
#include "content/prefabs/gameplay_template.h"
#include "content/prefabs/tile_prefab.h"
#include "gameplay/action_controller.h"
#include "gameplay/audio_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_color_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_environment.h"
#include "gameplay/player_controller.h"
#include "gameplay/score_controller.h"
#include "gameplay/swipe_controller.h"
#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "tests/support/test_world.h"

using namespace game;
using namespace game::content;

// Tile schemes are matched to map schemes by id, and other pairs are skipped because they are not
// meant to appear together. With three maps of four ids each, 12 pairs are compared. Both looks of
// a tile must reach the ratio, since waiting and landed tiles lie on the same road.
TEST(MapSchemes, TilesStandOutFromTheRoadByBrightnessOnEveryMapAndScheme) {
  for (const MapLook& look : MapLooks())
    for (const MapScheme& scheme : look.schemes)
      for (const TileScheme& tile : TileSchemes()) {
        if (tile.id != scheme.id) continue;
        SCOPED_TRACE(std::string(look.name) + " scheme " + std::to_string(int(scheme.id)));
        EXPECT_GE(ContrastRatio(tile.normal, scheme.road), 4.5f);
        EXPECT_GE(ContrastRatio(tile.hit, scheme.road), 4.5f);
        // The landed look differs from the waiting one.
        EXPECT_GT(RelativeLuminance(tile.hit), RelativeLuminance(tile.normal));
      }
}

// Sets collapse duplicates, so a size of 4 means four different ids; a map that repeated one id
// and lacked another would fail. The same goes for the three map types.
TEST(MapSchemes, EveryMapHasOneSchemePerColourIdAndTheTilesOneVariantPerId) {
  ASSERT_EQ(MapLooks().size(), 3u);
  std::set<MapTypeID> types;
  for (const MapLook& look : MapLooks()) {
    types.insert(look.type);
    std::set<MapColorID> ids;
    for (const MapScheme& s : look.schemes) ids.insert(s.id);
    EXPECT_EQ(ids.size(), 4u) << look.name;
  }
  EXPECT_EQ(types.size(), 3u);
  std::set<MapColorID> tileIds;
  for (const TileScheme& t : TileSchemes()) tileIds.insert(t.id);
  EXPECT_EQ(tileIds.size(), 4u);
}

// Building happens inside a BuildScope that closes before anything is checked. ASSERT guards the
// pointers that later lines dereference, and EXPECT is used where the test can go on.
TEST(GameplayTemplate, WiresTheTenChildrenAndTheMapsAndTheTileTemplate) {
  tt::test::TestWorld tw;
  GameplayController* c = nullptr;
  {
    engine::BuildScope scope;
    c = BuildGameplayTemplate(nullptr);
  }
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->ActionController && c->TweenActionController && c->ArenaController && c->ArenaPathController &&
              c->AudioController && c->CameraController && c->MapController && c->PlayerController &&
              c->ScoreController && c->SwipeController);
  // Every child reaches this controller.
  EXPECT_EQ(c->ArenaController->Controller(), c);
  EXPECT_EQ(c->SwipeController->Controller(), c);
  EXPECT_NE(c->AudioController->AudioSource, nullptr);
  EXPECT_NE(c->CameraController->CameraGameplay, nullptr);
  ASSERT_TRUE(c->ArenaController->TileSwitchPrams);
  EXPECT_GT(c->ArenaController->TileGenerateRange(), 0);
  ASSERT_EQ(c->MapController->MapColorControllers.size(), 3u);
  for (MapColorController* map : c->MapController->MapColorControllers) {
    // Four again, one per colour id, so a map can switch to any colour a tile may take.
    EXPECT_EQ(map->MapColors.size(), 4u);
    EXPECT_EQ(map->MovingWays.size(), 4u);
    ASSERT_NE(map->MapEnvironment, nullptr);
    EXPECT_EQ(map->MapEnvironment->HighLightFX.size(), 3u);
    EXPECT_NE(map->MapEnvironment->ChangeColorFX, nullptr);
    for (const MapColor& scheme : map->MapColors) {
      EXPECT_TRUE(scheme.BackColorGroup && scheme.WayColorGroup && scheme.BackColorGroupObject &&
                  scheme.WayColorGroupObject);
      EXPECT_FALSE(scheme.WayColorGroup->AllFadedObject.empty());
    }
  }
  // The tile comes from the arena's own template function and not straight from the prefab code,
  // so the link between arena and tile is tested too.
  TileVisual* tile = nullptr;
  {
    engine::BuildScope scope;
    tile = c->ArenaController->TileVisualTemplate(c->ArenaController->gameObject());
  }
  ASSERT_NE(tile, nullptr);
  for (const TileScheme& scheme : TileSchemes()) {
    TileColor* variant = tile->FindColor(scheme.id);
    ASSERT_NE(variant, nullptr);
    // Comparing the material with the table catches a variant built under the right id but with
    // another scheme's colour.
    EXPECT_EQ(variant->NormalMesh->sharedMaterial()->color, scheme.normal);
    EXPECT_EQ(variant->HitMesh->sharedMaterial()->color, scheme.hit);
    // Body, top panel and halo, for the normal and the landed look.
    EXPECT_EQ(variant->ColorFadeGroup->AllFadedObject.size(), 6u);
  }
  for (engine::ParticleSystem* fx : {tile->PlayerHit, tile->FaceSpecial, tile->FaceChangeColor, tile->FaceHighLight,
                                     tile->HitSpecial, tile->HitChangeColor, tile->HitNormal}) {
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->gameObject()->activeSelf());  // shown only when played
  }
  // The seven effects, and the frame (four sides and a glow) of each of the three faces.
  EXPECT_EQ(tile->GroupFX->AllFadedObject.size(), 7u + 3 * 5);
  EXPECT_NE(tile->BaseRender, nullptr);
}

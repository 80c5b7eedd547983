/*
 * Checks what a single tile shows and does: its face and hit effects, the dip when landed on, the
 * colour variant in use and the sideways sweep. Several tests place the tile at 1 s, within the
 * default 2.25 s lead, so Load itself puts it on show and no clock move is needed. Its visual can
 * be read only while it is on show, since it has none before or after. Animations are then played
 * out by stepping frames.
 */
#include "arena/tile_controller.h"

#include <gtest/gtest.h>

#include "tests/arena/arena_rig.h"

using namespace game;
using game::test::ArenaRig;
using game::test::OnsetText;
using game::test::TileSpec;

namespace {
// Reads the object's own flag only; an inactive parent does not make it false.
bool On(const engine::Component* c) { return c->gameObject()->activeSelf(); }
bool Playing(const engine::ParticleSystem* fx) { return On(fx) && fx->isPlaying(); }
}  // namespace

TEST(TileController, FaceAndHitFollowTheTilesKind) {
  struct Case {
    TileSpec tile;
    bool highlighted;
    TileFace face;
    TileHit hit;
  };
  const Case cases[] = {
      {{1}, false, TileFace::None, TileHit::None},
      {{1, 0, 0, 1}, false, TileFace::Special, TileHit::Special},
      {{1}, true, TileFace::Highlight, TileHit::None},
      {{1, 0, 0, 1}, true, TileFace::Both, TileHit::Special},
      // A colour change wins over special and highlight.
      {{1, 0, 1, 1}, true, TileFace::ChangeColor, TileHit::ChangeColor},
  };
  for (const Case& c : cases) {
    ArenaRig rig;
    // A range of length 0 still covers the tile at its start, so only the tile at 1 is
    // highlighted.
    rig.Load(OnsetText({c.tile, {3}}, 120, c.highlighted ? std::vector<std::pair<float, float>>{{1, 0}}
                                                         : std::vector<std::pair<float, float>>{}));
    TileController* tile = rig.TileAt(1);
    EXPECT_EQ(tile->TileFace, c.face);
    EXPECT_EQ(tile->TileHit, c.hit);
  }
}

TEST(TileController, ASpecialHighlightedTileShowsBothFacesAndDropsAwayWhenHit) {
  ArenaRig rig;
  rig.Load(OnsetText({{1, 0, 0, 1}, {3}}, 120, {{1, 0}}));
  TileController* tile = rig.TileAt(1);
  EXPECT_TRUE(Playing(tile->Visual->FaceSpecial));
  EXPECT_TRUE(Playing(tile->Visual->FaceHighLight));
  EXPECT_FALSE(On(tile->Visual->FaceChangeColor));
  rig.tw.Steps(40);  // the pop-in completes
  tile->Hit();
  EXPECT_TRUE(Playing(tile->Visual->HitSpecial));
  EXPECT_TRUE(Playing(tile->Visual->PlayerHit));
  EXPECT_FALSE(On(tile->Visual->HitNormal));
  rig.tw.Steps(30);  // past the 0.15 s dip
  // A special tile falls 1 lower than a plain one (-2.75 against -1.75) and shrinks to nothing
  // instead of to 0.85.
  EXPECT_NEAR(tile->Visual->BaseRender->position().y, -2.75f, 1e-4);
  EXPECT_NEAR(tile->Visual->BaseRender->localScale.x, 0.0f, 1e-4);
  EXPECT_TRUE(On(tile->CurrentColor->HitMesh));
  EXPECT_FALSE(On(tile->CurrentColor->NormalMesh));
}

TEST(TileController, APlainTileDipsAndStaysWhenHit) {
  ArenaRig rig;
  rig.Load(OnsetText({{1}, {3}}));
  TileController* tile = rig.TileAt(1);
  EXPECT_FALSE(tile->IsHitted);
  rig.tw.Steps(40);  // the pop-in completes
  EXPECT_NEAR(tile->Visual->BaseRender->localScale.x, 1.0f, 1e-4);
  tile->Hit();
  EXPECT_TRUE(Playing(tile->Visual->HitNormal));
  rig.tw.Steps(30);
  EXPECT_NEAR(tile->Visual->BaseRender->position().y, -1.75f, 1e-4);
  EXPECT_NEAR(tile->Visual->BaseRender->localScale.x, 0.85f, 1e-4);
}

TEST(TileController, ATileShownAfterItsBeatShowsItsHitLookAtOnceAndKeepsItWhenRecoloured) {
  ArenaRig rig;
  // A resumed run: the clock starts at 5, past the tile at 4.
  rig.controller->PlayingTime = 5;
  // The tile at 4 lasts until 6.15, the next beat plus 0.15, so at 5 it is past its beat yet still
  // on show.
  rig.Load(OnsetText({{4}, {6}}), 5);
  TileController* tile = rig.TileAt(4);
  ASSERT_TRUE(tile->IsBeginView);
  EXPECT_TRUE(tile->IsHitted);
  EXPECT_TRUE(On(tile->CurrentColor->HitMesh));
  EXPECT_FALSE(On(tile->CurrentColor->NormalMesh));
  EXPECT_FLOAT_EQ(tile->Visual->BaseRender->localScale.x, 1.0f);
  // The target must differ from the current variant, or the update would prove nothing.
  const MapColorID other = tile->CurrentColor->ColorID == MapColorID::Color2 ? MapColorID::Color3 : MapColorID::Color2;
  tile->UpdateColor(other, false);
  EXPECT_EQ(tile->CurrentColor->ColorID, other);
  EXPECT_TRUE(On(tile->CurrentColor->HitMesh));
  EXPECT_FALSE(On(tile->CurrentColor->NormalMesh));
  // The tile ahead pops in with its normal look.
  TileController* ahead = rig.TileAt(6);
  EXPECT_FALSE(ahead->IsHitted);
  EXPECT_TRUE(On(ahead->CurrentColor->NormalMesh));
  EXPECT_LT(ahead->Visual->BaseRender->localScale.x, 1.0f);
}

TEST(TileController, AColourChangeAfterAHitShowsTheNewVariantsHitMeshAndFadesTheOldOut) {
  ArenaRig rig;
  rig.Load(OnsetText({{1}, {3}}));
  TileController* tile = rig.TileAt(1);
  TileColor* before = tile->CurrentColor;
  tile->Hit();
  const MapColorID next = before->ColorID == MapColorID::Color4 ? MapColorID::Color1 : MapColorID::Color4;
  tile->UpdateColor(next, true);
  EXPECT_TRUE(On(tile->CurrentColor->HitMesh));
  EXPECT_FALSE(On(tile->CurrentColor->NormalMesh));
  EXPECT_TRUE(before->ColorParent->activeSelf());  // the old one fades out and stays active
  EXPECT_TRUE(tile->CurrentColor->ColorParent->activeSelf());
}

TEST(TileController, AMovingTileSweepsTheLaneAndIsInPlaceAtItsBeat) {
  ArenaRig rig;
  // The loaded parameters are copied, so the changed range stays within this test.
  auto param = std::make_shared<TileSwitchParam>(*TileSwitchParam::Load());
  param->tileGenerateRange = 0.5f;
  rig.arena->TileSwitchPrams = param;
  rig.Load(OnsetText({{10, 1}, {20}}));
  TileController* tile = rig.TileAt(10);
  EXPECT_TRUE(tile->IsMove);
  // Set before the display begins at 10 - 2.25 = 7.75, because the sweep is then worked out from
  // this value.
  tile->XPosition = 0.4f;  // the laid-out place, as the test wants it
  const float viewRange = GameplayConfigFields::Instance()->ViewRange;
  // The sweep runs at 0.5 a second between -0.5 and 0.5 and passes 0.4 at the beat: it reaches 0.5
  // after 0.1 / 0.5 = 0.2 s, is back at 0.4 at 10.4, and takes 2 s from one edge to the other,
  // which it reaches at 12.2.
  const struct {
    float time, x;
  } rows[] = {{10, 0.4f}, {10.2f, 0.5f}, {10.4f, 0.4f}, {11.2f, 0}, {12.2f, -0.5f}};
  rig.At(7.8f);  // begins its display: the sweep is set up from here
  ASSERT_TRUE(tile->IsMoving());
  for (const auto& row : rows) {
    rig.At(row.time);
    rig.tw.Step();  // the relay runs after the walk that starts it
    SCOPED_TRACE(row.time);
    EXPECT_NEAR(tile->XPosition, row.x, 1e-4);
    EXPECT_NEAR(tile->transform()->position().x, viewRange * row.x, 1e-3);
    // The sweep only moves the tile across; its distance along the path stays that of its beat, 50
    // * 10 = 500.
    EXPECT_NEAR(tile->transform()->position().z, GameplayConfigFields::Instance()->RunSpeed * 10, 1e-3);
  }
  tile->Hit();
  EXPECT_FALSE(tile->IsMoving());
  const float x = tile->XPosition;
  rig.At(12.6f);
  rig.tw.Step();
  // A tile still sweeping would be at -0.5 + 0.4 * 0.5 = -0.3 by 12.6.
  EXPECT_FLOAT_EQ(tile->XPosition, x);  // stopped where it was hit
}

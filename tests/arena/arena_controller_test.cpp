#include "arena/arena_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "framework/core/blank_behaviour.h"
#include "tests/arena/arena_rig.h"

using namespace game;
using game::test::ArenaRig;
using game::test::OnsetText;

namespace {
bool Listed(const ArenaRig& rig, const TileController* tile) {
  const auto& list = rig.arena->TileControllers;
  return std::find(list.begin(), list.end(), tile) != list.end();
}
}  // namespace

TEST(ArenaController, ATileGoesThroughItsLifeByTheLevelClock) {
  // Beat at 10, next tile at 10.5: shows from 8, gone at 10.5 + 1.
  ArenaRig rig(2, 1);
  rig.Load(OnsetText({{10}, {10.5f}}));
  TileController* tile = rig.TileAt(10);
  ASSERT_NE(tile, nullptr);
  EXPECT_FLOAT_EQ(tile->StartTimestamp, 8);
  EXPECT_FLOAT_EQ(tile->EndTimestamp, 10.5f);
  EXPECT_FLOAT_EQ(tile->NotExistTimestamp, 11.5f);
  struct Row {
    float time;
    TileState state;
    bool active;
  };
  const Row rows[] = {{7.9f, TileState::None, false},  {8, TileState::Start, true},   {9.99f, TileState::Start, true},
                      {10, TileState::Rhythm, true},   {10.5f, TileState::End, true}, {11.49f, TileState::End, true},
                      {11.5f, TileState::NotExist, false}};
  for (const Row& row : rows) {
    rig.At(row.time);
    SCOPED_TRACE(row.time);
    EXPECT_EQ(tile->State, row.state);
    EXPECT_EQ(tile->gameObject()->activeSelf(), row.active);
  }
  EXPECT_FALSE(Listed(rig, tile));
}

TEST(ArenaController, ATileWhoseWholeLifeFallsInOneFrameIsNeverShown) {
  ArenaRig rig(2, 1);
  rig.Load(OnsetText({{10}, {10.5f}}));
  TileController* tile = rig.TileAt(10);
  int enabled = 0;
  tile->gameObject()->AddComponent<KivBlankBehaviour>()->OnEventEnable.AddListener([&] { ++enabled; });
  rig.At(7);
  rig.At(12);
  EXPECT_EQ(tile->State, TileState::NotExist);
  EXPECT_FALSE(tile->IsBeginView);
  EXPECT_EQ(enabled, 0);
  EXPECT_FALSE(Listed(rig, tile));
  // The tile after it was reached in a later phase: it still begins its display, once.
  TileController* next = rig.TileAt(10.5f);
  EXPECT_TRUE(next->IsBeginView);
  EXPECT_EQ(next->State, TileState::Rhythm);
  EXPECT_TRUE(next->gameObject()->activeSelf());
}

TEST(ArenaController, TilesEndTheirDisplayBeforeOthersBeginInTheSameFrame) {
  std::vector<std::string> log;  // outlives the rig, whose teardown hides the tiles
  ArenaRig rig(2, 0.15f);
  rig.Load(OnsetText({{1}, {5}, {9}}));
  for (float t : {1.0f, 9.0f}) {
    auto* hook = rig.TileAt(t)->gameObject()->AddComponent<KivBlankBehaviour>();
    hook->OnEventEnable.AddListener([&log, t] { log.push_back("show " + std::to_string(int(t))); });
    hook->OnEventDisable.AddListener([&log, t] { log.push_back("hide " + std::to_string(int(t))); });
  }
  log.clear();  // the tile at 1 was shown by the set-up pass
  // At 7.2 the tile at 1 (gone at 5.15) leaves and the tile at 9 (shown from 7) arrives.
  rig.At(7.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"hide 1", "show 9"}));
}

TEST(ArenaController, TilesDoNotAdvanceOutsidePlaying) {
  for (GameplayState state : {GameplayState::Initialize, GameplayState::Ready, GameplayState::End}) {
    ArenaRig rig(2, 1);
    rig.Load(OnsetText({{10}, {10.5f}}));
    rig.controller->GameplayState = state;
    rig.At(9);
    EXPECT_EQ(rig.TileAt(10)->State, TileState::None);
    rig.controller->GameplayState = GameplayState::Playing;
    rig.At(9);
    EXPECT_EQ(rig.TileAt(10)->State, TileState::Start);
  }
}

TEST(ArenaController, SetUpSortsTheTilesAndShowsTheOnesDueAtTheStartTime) {
  ArenaRig rig(2.25f, 0.15f);
  rig.Load(OnsetText({{3}, {1}, {2}, {8}}));  // out of order in the text
  const auto& tiles = rig.arena->TileControllers;
  ASSERT_EQ(tiles.size(), 5u);  // with the start tile at 0
  EXPECT_TRUE(std::is_sorted(tiles.begin(), tiles.end(),
                             [](auto* a, auto* b) { return a->Timestamp < b->Timestamp; }));
  for (TileController* t : tiles) {
    SCOPED_TRACE(t->Timestamp);
    EXPECT_EQ(t->gameObject()->activeSelf(), t->Timestamp <= 2.25f);
    EXPECT_EQ(t->State, t->Timestamp <= 0 ? TileState::Rhythm : t->Timestamp <= 2.25f ? TileState::Start
                                                                                      : TileState::None);
  }
}

TEST(ArenaController, TilesInsideAHighlightRangeAreMarked) {
  ArenaRig rig;
  rig.Load(OnsetText({{1}, {2}, {3}, {4}}, 120, {{2, 1}}));
  for (TileController* t : rig.arena->TileControllers) {
    SCOPED_TRACE(t->Timestamp);
    EXPECT_EQ(t->IsTileHighlight, t->Timestamp == 2 || t->Timestamp == 3);
  }
}

TEST(ArenaController, RecolouringTouchesOnlyTheTilesNearTheClockAndNotColourChangeTiles) {
  GameplayStatus::Reset();
  GameplayStatus::ResetColor = false;
  GameplayStatus::CurrentMapColorID = 1;
  ArenaRig rig(2, 0.5f);
  rig.Load(OnsetText({{4}, {5.5f, 0, 1}, {6}, {7.5f}, {8}}));
  rig.At(5.8f);
  rig.arena->UpdateColor(MapColorID::Color3);
  auto colour = [&](float t) { return rig.TileAt(t)->CurrentColorID; };
  EXPECT_EQ(colour(4), MapColorID::Color1);  // more than EndTileDuration behind
  EXPECT_EQ(colour(5.5f), MapColorID::Color1);  // a colour-change tile keeps its own
  EXPECT_EQ(colour(6), MapColorID::Color3);
  EXPECT_EQ(colour(7.5f), MapColorID::Color3);
  EXPECT_EQ(colour(8), MapColorID::Color1);  // more than StartTileDuration ahead...
  rig.controller->MapController->CurrentColorID = MapColorID::Color3;
  rig.At(6.1f);
  EXPECT_EQ(colour(8), MapColorID::Color3);  // ...takes the map's colour when it shows
  GameplayStatus::Reset();
}

TEST(ArenaController, TilesBorrowTheirVisualsOnlyWhileOnShowAndAReusedVisualLooksNew) {
  // Two tiles a second for a minute, each on show for 2 + 0.5 + 0.15 s: about six at a time.
  ArenaRig rig(2, 0.15f);
  std::vector<game::test::TileSpec> specs;
  for (int i = 0; i < 120; ++i) specs.push_back({3 + i * 0.5f, i % 5 == 0 ? 1 : 0, 0, i % 7 == 0 ? 1 : 0});
  rig.Load(OnsetText(specs));
  const int built = rig.arena->VisualPool.made();
  EXPECT_GE(built, 5);
  EXPECT_LE(built, 8);
  const std::vector<TileController*> all = rig.arena->TileControllers;
  std::set<const TileVisual*> used;
  std::set<const TileController*> checked;
  int reused = 0;
  for (float t = 0; t < 65; t += 1.0f / 60) {
    rig.At(t);
    for (TileController* tile : all) {
      const bool onShow =
          tile->State == TileState::Start || tile->State == TileState::Rhythm || tile->State == TileState::End;
      ASSERT_EQ(tile->Visual != nullptr, onShow) << "tile at " << tile->Timestamp << ", time " << t;
      if (!onShow) continue;
      // A moving tile wears its mark until it is landed on; no other tile ever does, whatever
      // tile wore the visual before.
      ASSERT_EQ(tile->Visual->MovingMark->activeSelf(), tile->IsMove && !tile->IsHitted)
          << "tile at " << tile->Timestamp << ", time " << t;
      if (checked.insert(tile).second && !used.insert(tile->Visual).second) {
        // Lent before, to a tile that was landed on: nothing of that shows on the new tile.
        ++reused;
        SCOPED_TRACE(tile->Timestamp);
        const TileVisual& v = *tile->Visual;
        EXPECT_TRUE(tile->CurrentColor->NormalMesh->gameObject()->activeSelf());
        EXPECT_FALSE(tile->CurrentColor->HitMesh->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(v.BaseRender->localPosition.y, 0);
        EXPECT_LT(v.BaseRender->localScale.x, 0.5f);  // popping in
        EXPECT_FALSE(v.HitNormal->gameObject()->activeSelf());
        EXPECT_FALSE(v.HitSpecial->gameObject()->activeSelf());
        EXPECT_FALSE(v.PlayerHit->gameObject()->activeSelf());
        int shown = 0;
        for (const TileColor& c : v.Colors) shown += c.ColorParent->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
      }
      if (!tile->IsHitted && t >= tile->Timestamp) tile->Hit();
    }
  }
  EXPECT_GT(reused, 100);
  EXPECT_EQ(rig.arena->VisualPool.made(), built);  // nothing built during play
  int lent = 0;
  for (const TileController* tile : all) lent += tile->Visual ? 1 : 0;
  EXPECT_EQ(rig.arena->VisualPool.idle() + lent, built);  // the others are back
}

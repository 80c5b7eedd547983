/*
 * Checks the path a loaded level builds, with lane and height offsets, through the arena rig.
 */
#include "arena/arena_path_controller.h"

#include <gtest/gtest.h>

#include "tests/arena/arena_rig.h"

using namespace game;

TEST(ArenaPathController, ThePathRunsStraightToTheEndOfTheLastTileAtRunSpeed) {
  game::test::ArenaRig rig;
  // Last tile at 60 s; its duration is 100 beats = 50 s at 120 bpm.
  rig.Load(game::test::OnsetText({{30}, {60}}));
  const ArenaPathController& path = *rig.controller->ArenaPathController;
  ASSERT_EQ(path.Path->ArenaPoints().size(), 2u);
  const auto beside = path.GetPoint(12, 0.5f);
  // Lane 0.5 is 0.5 * 22 = 11 sideways, and 12 s at speed 50 is 600 ahead.
  EXPECT_NEAR(beside.position.x, 11, 1e-3);
  EXPECT_NEAR(beside.position.z, 600, 1e-3);
  EXPECT_FLOAT_EQ(beside.xPosition, 0.5f);
  // Times off the path clamp to its ends, the far one at (60 + 50) * 50 = 5500.
  EXPECT_EQ(path.GetPoint(-1).position, glm::vec3(0));
  EXPECT_NEAR(path.GetPoint(200).position.z, 5500, 1e-2);
  const auto raised = path.GetPoint(path.GetPoint(2), -1, 3);
  EXPECT_NEAR(raised.position.x, -22, 1e-4);
  EXPECT_NEAR(raised.position.y, 3, 1e-4);
  EXPECT_NEAR(raised.Upward().y, 1, 1e-6);
}

#pragma once
// A headless world stepped in quarter seconds (exact in binary), with a float property to tween.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "tests/support/test_world.h"

class TweenTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.25;
  void Step(int frames = 1) { world.Steps(frames, kStep); }
  engine::Tween FloatTo(float end, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }

  tt::test::TestWorld world;
  engine::TweenManager& tweens = engine::TweenManager::Current();
  float value = 0;
  std::vector<std::string> events;
};

/*
 * Checks that one call of LoadInAwake overrides launch state set otherwise beforehand: a global
 * locale with a decimal comma, a frame rate of -1 and a sleep timeout left to the system. Numbers
 * written through C++ streams and through printf must then both use a point.
 */
#include "framework/core/game_initialize.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>

#include "engine/core/application.h"
#include "engine/tween/tween_manager.h"
#include "tests/support/test_world.h"

namespace {

TEST(GameInitialize, LaunchSettings) {
  tt::test::TestWorld tw;
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  std::locale::global(std::locale(std::locale::classic(), new Comma));
  engine::Application::targetFrameRate = -1;
  engine::Application::sleepTimeout = engine::SleepTimeout::SystemSetting;

  game::GameInitialize::LoadInAwake();

  // A stream takes the global locale when it is constructed, so it has to be made after the call.
  std::ostringstream stream;
  stream << 1.5;
  EXPECT_EQ(stream.str(), "1.5");
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
  EXPECT_STREQ(buffer, "1.5");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(engine::Application::targetFrameRate, 60);
  EXPECT_EQ(engine::Application::sleepTimeout, engine::SleepTimeout::NeverSleep);
  EXPECT_GE(engine::TweenManager::Current().TweenCapacity(), 500);
  EXPECT_GE(engine::TweenManager::Current().SequenceCapacity(), 200);
}

}  // namespace

#pragma once
// Helpers for the walks through the screens the home screen's top bar opens.
#include <gtest/gtest.h>

#include "songs/game_preferences.h"
#include "tests/content/game_session.h"

namespace tt::test {

// A launch that is not the first: the game opens on the home screen, the cold start's ad closed.
inline void ReachHome(GameSession& game) {
  game::GamePreferences::FirstPlay->SetValue(false);
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == "UIHome" && !game.Shown("FirstLoading"); }, 10));
  game.StepUntil([&] { return game.AdShowing(); }, 3);
  game.CloseAdIfShown();
  game.StepSeconds(1);
}

// Taps the home screen's top-bar button and waits for the screen it opens.
inline void OpenFromHome(GameSession& game, const std::string& button, const std::string& screen) {
  ASSERT_TRUE(game.Tap("UIHome/HomeTop/" + button));
  ASSERT_TRUE(game.StepUntil([&] { return game.TopScreen() == screen; }, 2)) << "top: " << game.TopScreen();
  game.StepSeconds(0.6);  // past the screen's click gate
}

}  // namespace tt::test

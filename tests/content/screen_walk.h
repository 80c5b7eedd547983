#pragma once
// A walk through every screen of the game in the states worth looking at, reached by tapping as a
// player would: the start-up screen, a run's display at its countdown and mid-run, the pause panel
// and its resume countdown, the end-game screen after a whole run played by the bot and after an
// early miss, the revive offer, the home screen on each tab, song rows locked, unlocked,
// previewing and downloading, the loading screen, the screens of the top bar and the timing
// calibration the settings open (before, while and after tapping along). The songs come from a
// local server on which one demo never finishes downloading (so its row stays in the downloading
// state) and another arrives slowly (so the loading screen stays up).
#include <filesystem>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "tests/content/game_session.h"

namespace tt::test {

// The names visit is called with, in order; "character-select" only when the top bar opens one.
const std::vector<std::string>& WalkedStates();

// Launches the game on a fresh data folder with the given screen and calls visit with each state
// showing. Fails the calling test (gtest assertions) when a state cannot be reached.
void WalkEveryScreen(const std::filesystem::path& dataDir, glm::vec2 screen,
                     const std::function<void(GameSession&, const std::string& state)>& visit);

}  // namespace tt::test

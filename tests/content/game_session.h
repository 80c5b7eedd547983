#pragma once
// A headless launch of the whole game for the menu tests: the launch scene in a fresh world on a
// data folder, stepped frame by frame (with a little real time for downloads and workers), and
// driven by tapping widgets by their paths in the UI tree, as a script would.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/input_simulator.h"
#include "tests/support/test_world.h"

namespace game {
class GameplayController;
}

namespace tt::test {

class GameSession {
 public:
  // Launches the game; settings are Set before the launch (e.g. the song server's address).
  explicit GameSession(const std::filesystem::path& dataDir, glm::vec2 screen = {1080, 2160},
                       const std::vector<std::pair<std::string, std::string>>& settings = {});
  ~GameSession();

  // One frame of 1/60 s.
  void Step();
  // Steps until pred holds or seconds of game time pass; every frame runs onFrame first.
  bool StepUntil(const std::function<bool()>& pred, double seconds);
  void StepSeconds(double seconds);

  nlohmann::json Tree() const;
  std::vector<std::string> Screens() const;
  std::string TopScreen() const;
  // The widget's window rectangle (x, y, w, h from the top left), or nullopt when not shown.
  std::optional<std::array<float, 4>> Widget(const std::string& path) const;
  // The path of the first shown widget whose path holds every one of parts; "" when none does.
  std::string FindWidget(const std::vector<std::string>& parts) const;
  // The shown widget's caption ("" when it has none or is not shown).
  std::string WidgetText(const std::string& path) const;
  // Taps the widget's centre (press, a frame, release, a frame); false when it is not shown.
  bool Tap(const std::string& path);
  // Taps twice, the second time `gapFrames` frames after the first.
  bool DoubleTap(const std::string& path, int gapFrames);
  void TapScreen(glm::vec2 pixelFromTopLeft);
  // Whether a house ad covers the screen.
  bool AdShowing();
  // Closes the house ad panel once it can be closed, if one is showing.
  void CloseAdIfShown(double maxSeconds = 8);

  // The run in progress, or nullptr.
  game::GameplayController* Run() const;
  // Whether the main scene's screen of that object name is shown.
  bool Shown(const std::string& screen) const;
  // After the countdown a touch starts the run; the finger then drags to the screen's edge and
  // stays there, off the path, until the character misses a tile and the revive screen shows.
  void StartRunAndMiss();
  // From the run's display: the back button pauses the run, and the pause panel's Home leaves it.
  // False when a button to tap was not shown.
  bool LeaveRun();
  // From the run's display: a miss, the revive countdown left to run out, the end-game screen
  // with its buttons revealed.
  void ReachEndgame();

  // The --ui-log lines so far.
  std::vector<std::string> Log() const;
  size_t CountLog(const std::string& line) const;

  // Checked before every frame (a test's invariant); a failure is reported with the frame.
  std::function<void()> onFrame;

  engine::World& world() { return _tw->world(); }
  engine::InputSimulator& input() { return *_input; }

 private:
  std::unique_ptr<TestWorld> _tw;
  engine::InputSimulator* _input = nullptr;
  glm::vec2 _screen;
  char* _logBuffer = nullptr;
  size_t _logSize = 0;
  std::FILE* _log = nullptr;
};

}  // namespace tt::test

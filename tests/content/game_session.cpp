/*
 * Runs the whole game headless for the content tests, with a simulated finger, a fixed frame step
 * and a UI log kept in memory. The constructor sets paths and settings, builds the world and
 * starts the game; the destructor undoes this in an order that matters. Tests then advance time
 * through Step and look at the game through the JSON tree of UiAutomation, which the lookups and
 * taps are built on. Settings, paths, preferences and the log target are process-wide, so two
 * sessions must not be alive at once.
 */
#include "tests/content/game_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "content/scenes/scenes.h"
#include "engine/core/settings.h"
#include "engine/fs/file_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/sdk/house_ad_sdk.h"
#include "flow/deferred_action_controller.h"
#include "flow/game_launch.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/ui_automation.h"
#include "gameplay/gameplay_controller.h"
#include "run/gameplay_status.h"
#include "screens/first_loading.h"
#include "songs/song_controller.h"
#include "tests/content/game_state.h"

namespace tt::test {


// Paths come first because settings load from them, and input and scenes must be in place before
// StartGame. A start error is only an EXPECT, so it is reported and the constructor still
// finishes.
GameSession::GameSession(const std::filesystem::path& dataDir, glm::vec2 screen,
                         const std::vector<std::pair<std::string, std::string>>& settings)
    : _screen(screen) {
  const auto assets = AssetsDir();
  engine::FileSystem::SetPersistentDataPath(dataDir);
  engine::FileSystem::SetStreamingAssetsPath(assets);
  engine::Settings::Load(assets / "resources" / "settings.json", dataDir / "settings.json");
  // Fixed random draws; no remote configuration fetch from outside.
  engine::Settings::Set("randomSeed", "7");
  // Applied after the loaded files and the fixed seed, so a test's own values win over both,
  // randomSeed included.
  for (const auto& [key, value] : settings) engine::Settings::Set(key, value);
  ForgetGameState();
  _tw = std::make_unique<TestWorld>();
  _input = &engine::InputSimulator::Install(_tw->world());
  _input->SetScreen(screen);
  // The stream owns a growing buffer and updates the pointer and size only on a flush or close.
  _log = open_memstream(&_logBuffer, &_logSize);
  game::UiAutomation::SetLog(_log);
  game::content::RegisterScenes();
  const std::string error = game::GameLaunch::StartGame(dataDir);
  EXPECT_EQ(error, "");
}

// The world goes first, while preferences and log are still there for objects being destroyed. The
// log is detached before it is closed, and its buffer is freed only after fclose, which may still
// write to it.
GameSession::~GameSession() {
  _tw.reset();
  engine::PreferenceStore::Close();
  game::UiAutomation::SetLog(nullptr);
  std::fclose(_log);
  std::free(_logBuffer);
  ForgetGameState();
  // The data folder's settings and the session's own are not the next test's.
  engine::Settings::Clear();
}

// The onFrame hook runs before the frame, so input it sends is seen by that same frame.
void GameSession::Step() {
  if (onFrame) onFrame();
  // Downloads and package loads run on other threads: give them a moment each frame.
  std::this_thread::sleep_for(std::chrono::microseconds(300));
  _tw->Step(1.0 / 60.0);
}

// Tests the condition before each frame and once more after the last: 2 seconds give up to 120
// frames and 121 checks. With 0 seconds it checks once and steps nothing. The time is game time,
// not wall-clock time.
bool GameSession::StepUntil(const std::function<bool()>& pred, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    if (pred()) return true;
    Step();
  }
  return pred();
}

void GameSession::StepSeconds(double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Step();
}

// Every call builds and parses a new snapshot. Callers keep it in a local while looping, because a
// reference into a temporary tree would dangle, and they need a new one after stepping.
nlohmann::json GameSession::Tree() const {
  return nlohmann::json::parse(_tw->world().Service<game::UiAutomation>().TreeJson());
}

std::vector<std::string> GameSession::Screens() const {
  std::vector<std::string> out;
  const auto tree = Tree();
  for (const auto& s : tree["screens"]) out.push_back(s.get<std::string>());
  return out;
}

// The last entry in the list is taken as the top screen; with no screens the result is an empty
// string.
std::string GameSession::TopScreen() const {
  auto screens = Screens();
  return screens.empty() ? "" : screens.back();
}

// The four numbers are left, top, width and height in window pixels, counted from the top. Empty
// when no widget has exactly this path.
std::optional<std::array<float, 4>> GameSession::Widget(const std::string& path) const {
  const auto tree = Tree();
  for (const auto& w : tree["widgets"])
    if (w["path"] == path) return std::array<float, 4>{w["rect"][0], w["rect"][1], w["rect"][2], w["rect"][3]};
  return std::nullopt;
}

// Returns the first widget whose path contains all the parts, in any order, or an empty string.
// Useful where the folders between screen and button may vary.
std::string GameSession::FindWidget(const std::vector<std::string>& parts) const {
  const auto tree = Tree();
  for (const auto& w : tree["widgets"]) {
    const std::string path = w["path"];
    bool all = true;
    for (const auto& part : parts) all = all && path.find(part) != std::string::npos;
    if (all) return path;
  }
  return "";
}

std::string GameSession::WidgetText(const std::string& path) const {
  const auto tree = Tree();
  for (const auto& w : tree["widgets"])
    if (w["path"] == path) return w["text"];
  return "";
}

// Press and release go into separate frames, so the game sees both. On a screen 2160 high, a point
// 500 from the top is sent as 1660 from the bottom.
void GameSession::TapScreen(glm::vec2 p) {
  // The simulator counts pixels from the bottom left.
  const glm::vec2 at(p.x, _screen.y - p.y);
  _input->FingerDown(0, at);
  Step();
  _input->FingerUp(0);
  Step();
}

// Taps the middle: a rect of 100, 200, 300, 80 is hit at 250, 240. True means that the widget was
// in the tree and a tap was sent, not that anything reacted.
bool GameSession::Tap(const std::string& path) {
  auto rect = Widget(path);
  if (!rect) return false;
  TapScreen({(*rect)[0] + (*rect)[2] / 2, (*rect)[1] + (*rect)[3] / 2});
  return true;
}

// The centre is worked out once, so the second tap lands on the same spot even if the first one
// moved or removed the widget.
bool GameSession::DoubleTap(const std::string& path, int gapFrames) {
  auto rect = Widget(path);
  if (!rect) return false;
  const glm::vec2 centre((*rect)[0] + (*rect)[2] / 2, (*rect)[1] + (*rect)[3] / 2);
  TapScreen(centre);
  for (int i = 0; i < gapFrames; ++i) Step();
  TapScreen(centre);
  return true;
}

bool GameSession::AdShowing() { return world().Service<engine::HouseAdSdk>().showing().has_value(); }

// Does nothing when no ad is up. Otherwise it waits until the button reads exactly "Close", since
// a button with another text doesn't yet end the ad's countdown.
void GameSession::CloseAdIfShown(double maxSeconds) {
  const std::string close = "HouseAdPanel/CloseButton";
  if (!AdShowing()) return;
  // An interstitial shows its button when its countdown ends; a rewarded video says "Close" then.
  StepUntil([&] {
    const auto tree = Tree();
    for (const auto& x : tree["widgets"])
      if (x["path"] == close) return x["text"] == "Close";
    return false;
  }, maxSeconds);
  Tap(close);
}

game::GameplayController* GameSession::Run() const { return _tw->world().FindObjectOfType<game::GameplayController>(); }

// Looks for the named screen among the controller's screens, skipping empty slots, and answers
// with its IsShow flag. The loading splash is looked up separately as a last resort; an unknown
// name gives false.
bool GameSession::Shown(const std::string& name) const {
  const auto* controller = _tw->world().FindObjectOfType<game::KivBaseUIController>(true);
  if (controller)
    for (const auto& screen : controller->UIScreens)
      if (screen && screen->gameObject()->name == name) return screen->IsShow;
  const auto* splash = _tw->world().FindObjectOfType<game::FirstLoading>(true);
  return name == "FirstLoading" && splash && splash->IsShow;
}

// Drags from the middle to the left edge in 20 steps: at 1080 wide, from 540 down to 0, 27 pixels
// a frame. The finger stays down until the run stops playing, so the character is held off to the
// side and misses a tile.
void GameSession::StartRunAndMiss() {
  ASSERT_TRUE(StepUntil([&] { return Run() && Run()->GameplayState == game::GameplayState::Ready; }, 10));
  const glm::vec2 from(_screen.x / 2, _screen.y * 0.3f);
  _input->FingerDown(0, from);
  Step();
  for (int i = 1; i <= 20; ++i) {
    _input->DragTo(0, {from.x * (1 - i / 20.0f), from.y});
    Step();
  }
  ASSERT_TRUE(StepUntil([&] { return Run()->GameplayState != game::GameplayState::Playing; }, 30)) << "no miss";
  _input->FingerUp(0);
  ASSERT_TRUE(StepUntil([&] { return TopScreen() == "UIRevive"; }, 10)) << "no revive offer";
}

// The back button may leave at once or open the pause panel; only in the second case is Home
// tapped as well. Tap has already stepped two frames when the top screen is read.
bool GameSession::LeaveRun() {
  if (!Tap("UIGameplay/BackButton")) return false;
  return TopScreen() != "UIPause" || Tap(FindWidget({"UIPause/", "/HomeButton"}));
}

// Leaves the revive offer untouched until the end screen replaces it, then gives that screen 150
// frames to settle.
void GameSession::ReachEndgame() {
  StartRunAndMiss();
  ASSERT_TRUE(StepUntil([&] { return TopScreen() == "UIEndgame"; }, 8));
  StepSeconds(2.5);
}

std::vector<std::string> GameSession::Log() const {
  // Without the flush the buffer pointer and size could be out of date and the newest lines
  // missing.
  std::fflush(_log);
  std::vector<std::string> lines;
  std::istringstream in(std::string(_logBuffer, _logSize));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts lines equal to the whole text, not lines that merely contain it.
size_t GameSession::CountLog(const std::string& line) const {
  size_t n = 0;
  for (const auto& l : Log()) n += l == line;
  return n;
}

}  // namespace tt::test

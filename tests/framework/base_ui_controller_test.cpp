// The screen stack: initialisation, push and pop with the hide-old / show-old settings,
// replacing a screen, the back key and the lookups.
#include "framework/ui/base_ui_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_simulator.h"
#include "tests/support/test_world.h"

using engine::GameObject;
using game::KivBaseUI;
using game::KivBaseUIController;

namespace {

// Points at the journal of the running test. The screen hooks write through it without a null
// check, so it must be set before a screen is shown or hidden.
std::vector<std::string>* gJournal = nullptr;

// Screens that write "name+" on show and "name-" on hide into the journal.
struct JournalScreen : KivBaseUI {
  int initializes = 0;
  void Initialize() override {
    KivBaseUI::Initialize();
    ++initializes;
  }
  void ShowOther() override { gJournal->push_back(gameObject()->name + "+"); }
  void HideOther() override { gJournal->push_back(gameObject()->name + "-"); }
};
struct HomeScreen : JournalScreen {};
struct SettingsScreen : JournalScreen {};
struct RewardScreen : JournalScreen {};
struct LoadingScreen : JournalScreen {};
// Derives from RewardScreen so that a lookup by the base type has a subclass to find.
struct DailyRewardScreen : RewardScreen {};

// Builds a canvas with four screens under one controller, with Home as the starting screen. Tests
// then use the controller's static functions and compare the stack and the journal with what they
// expect.
class ScreenStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the build scope closes: the controller shows Home at that point, and Home
    // writes to the journal.
    gJournal = &journal;
    // Holds back the creation step of the new components until the end of SetUp, so the controller
    // wakes up with its load setting, screen list and starting screen already in place.
    engine::BuildScope scope;
    GameObject* canvas = GameObject::CreateUI("Canvas");
    controller = canvas->AddComponent<KivBaseUIController>();
    controller->LoadInAction = KivBaseUIController::LoadIn::Awake;
    home = Add<HomeScreen>(canvas, "Home");
    settings = Add<SettingsScreen>(canvas, "Settings");
    reward = Add<DailyRewardScreen>(canvas, "Reward");
    loading = Add<LoadingScreen>(canvas, "Loading");
    // Collects the screens that exist under the canvas, so it has to follow the Add calls.
    controller->GetAllScreen();
    controller->StartingScreen = home;
  }
  // The journal is destroyed before the world, which is declared ahead of it, so the global is
  // cleared while the vector still exists.
  void TearDown() override { gJournal = nullptr; }
  template <class T>
  T* Add(GameObject* canvas, const char* name) {
    return GameObject::CreateUI(name, canvas)->AddComponent<T>();
  }
  // Names run from the bottom of the stack to the top, so the last one is the current screen.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (const auto& s : controller->UIStack) names.push_back(s->gameObject()->name);
    return names;
  }
  void PressBack() {
    // The controller only sees the key during a frame, hence the step after the press.
    input.PressBack();
    world.Step();
  }

  tt::test::TestWorld world;
  // Needs the world to exist already, so it must stay declared after it.
  engine::InputSimulator& input = engine::InputSimulator::Install(world.world());
  std::vector<std::string> journal;
  KivBaseUIController* controller = nullptr;
  HomeScreen* home = nullptr;
  SettingsScreen* settings = nullptr;
  DailyRewardScreen* reward = nullptr;
  LoadingScreen* loading = nullptr;
};

}  // namespace

TEST_F(ScreenStackTest, InitialiseReadiesEveryScreenOnceAndShowsOnlyTheStartingScreen) {
  EXPECT_EQ(controller->UIScreens.size(), 4u);
  // The list is typed by the common base so that all four screens can share the counter check.
  for (JournalScreen* s : std::vector<JournalScreen*>{home, settings, reward, loading}) {
    EXPECT_EQ(s->initializes, 1) << s->gameObject()->name;
    EXPECT_EQ(s->gameObject()->activeSelf(), s == home) << s->gameObject()->name;
  }
  EXPECT_EQ(Stack(), std::vector<std::string>{"Home"});
  EXPECT_TRUE(home->IsShow);
  EXPECT_EQ(journal, std::vector<std::string>{"Home+"});
  EXPECT_EQ(KivBaseUIController::GetScreenInTop(), home);
}

TEST_F(ScreenStackTest, PushAndPopFollowTheScreensHideOldAndShowOldSettings) {
  struct Case {
    const char* name;
    bool hideOldWhenPush, showOldWhenPop;
    std::vector<std::string> journal;  // after push and pop
    bool homeShownAtEnd;
  };
  // Each row lists the journal for one push and one pop. In the last row Home is hidden by the
  // push and not shown by the pop, so it ends up on top of the stack yet inactive.
  const Case cases[] = {
      {"hide and show", true, true, {"Home-", "Settings+", "Settings-", "Home+"}, true},
      // Home stays up under the overlay; the pop's Show on it does nothing as it still shows.
      {"overlay", false, true, {"Settings+", "Settings-"}, true},
      {"no reveal", true, false, {"Home-", "Settings+", "Settings-"}, false},
  };
  for (const Case& c : cases) {
    // Both settings are read from the pushed screen, not from the one below it.
    settings->HideOldUIWhenPush = c.hideOldWhenPush;
    settings->ShowOldUIWhenPop = c.showOldWhenPop;
    journal.clear();
    EXPECT_EQ(KivBaseUIController::PushScreen<SettingsScreen>(), settings);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Home", "Settings"})) << c.name;
    EXPECT_TRUE(settings->gameObject()->activeSelf()) << c.name;
    EXPECT_EQ(home->gameObject()->activeSelf(), !c.hideOldWhenPush) << c.name;
    KivBaseUIController::PopScreen();
    EXPECT_EQ(journal, c.journal) << c.name;
    EXPECT_EQ(Stack(), std::vector<std::string>{"Home"}) << c.name;
    EXPECT_FALSE(settings->gameObject()->activeSelf()) << c.name;
    EXPECT_EQ(home->IsShow, c.homeShownAtEnd) << c.name;
    EXPECT_EQ(home->gameObject()->activeSelf(), c.homeShownAtEnd) << c.name;
    // Brings Home back after a pop that left it hidden, so a further case would start from the
    // same state. Any journal entry this makes is dropped by the clear at the top of the loop.
    home->Show();
  }
}

TEST_F(ScreenStackTest, PopWithoutRevealThenPushReplacesTheTopWithoutShowingTheScreenBelow) {
  KivBaseUIController::PushScreen<LoadingScreen>();
  journal.clear();
  KivBaseUIController::PopScreen(false);
  KivBaseUIController::PushScreen<SettingsScreen>();
  // Home has no entry: the first push had already hidden it, the pop did not reveal it, and hiding
  // a hidden screen calls no hook.
  EXPECT_EQ(journal, (std::vector<std::string>{"Loading-", "Settings+"}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Home", "Settings"}));
  EXPECT_FALSE(home->gameObject()->activeSelf());

  journal.clear();
  loading->ShowOldUIWhenPop = false;  // not consulted by the explicit form
  KivBaseUIController::PushScreen<LoadingScreen>();
  // The argument wins over the screen's own setting, so Settings is shown again although Loading
  // says not to.
  KivBaseUIController::PopScreen(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Settings-", "Loading+", "Loading-", "Settings+"}));
}

TEST_F(ScreenStackTest, TheBottomScreenIsNeverPoppedAndPopAllStopsAboveIt) {
  // With one screen left, both forms of the pop do nothing, and Home is neither removed nor
  // hidden.
  KivBaseUIController::PopScreen();
  KivBaseUIController::PopScreen(true);
  EXPECT_EQ(Stack(), std::vector<std::string>{"Home"});
  EXPECT_TRUE(home->IsShow);

  KivBaseUIController::PushScreen<SettingsScreen>();
  KivBaseUIController::PushScreen<DailyRewardScreen>();
  KivBaseUIController::PushScreen<LoadingScreen>();
  // Takes the stack from four screens to one and must leave Home shown, with the three screens
  // above it hidden.
  KivBaseUIController::PopAllScreen();
  EXPECT_EQ(Stack(), std::vector<std::string>{"Home"});
  EXPECT_TRUE(home->IsShow);
  EXPECT_FALSE(settings->IsShow || reward->IsShow || loading->IsShow);
}

TEST_F(ScreenStackTest, BackKeyPopsOnlyAScreenThatAllowsItAboveTheBottom) {
  // Home allows the back key here, so the refusal that follows comes from its place at the bottom
  // and not from this setting.
  home->CanBackWhenShowing = true;
  PressBack();
  EXPECT_EQ(Stack(), std::vector<std::string>{"Home"}) << "only the starting screen";

  KivBaseUIController::PushScreen<SettingsScreen>();
  PressBack();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Home", "Settings"})) << "settings does not allow it";

  settings->CanBackWhenShowing = true;
  // The press that was refused above must not be remembered and pop the screen once the setting
  // changes.
  world.Step();
  EXPECT_EQ(Stack().size(), 2u) << "no key, no pop";
  PressBack();
  EXPECT_EQ(Stack(), std::vector<std::string>{"Home"});
  EXPECT_TRUE(home->IsShow);
  world.Steps(3);
  EXPECT_EQ(Stack(), std::vector<std::string>{"Home"}) << "one press pops once";
}

TEST_F(ScreenStackTest, LookupsMatchSubclassesAndTheStack) {
  EXPECT_EQ(KivBaseUIController::GetScreen<RewardScreen>(), reward);  // a subclass matches
  // All four screens match this type, so the result depends on list order, and Home was added
  // first.
  EXPECT_EQ(KivBaseUIController::GetScreen<JournalScreen>(), home);   // the first in the list
  EXPECT_TRUE(KivBaseUIController::IsScreenInTopStack<HomeScreen>());
  // Settings is managed by the controller but has not been pushed, so only the stack lookup misses
  // it.
  EXPECT_FALSE(KivBaseUIController::IsScreenInStack<SettingsScreen>());

  KivBaseUIController::PushScreen<SettingsScreen>();
  EXPECT_TRUE(KivBaseUIController::IsScreenInTopStack<SettingsScreen>());
  EXPECT_FALSE(KivBaseUIController::IsScreenInTopStack<HomeScreen>());
  EXPECT_TRUE(KivBaseUIController::IsScreenInStack<HomeScreen>());

  // Empties the list of managed screens but not the stack. The lookup for Home fails afterwards
  // even though its entry is still among the two on the stack.
  controller->RemoveAllScreen();
  EXPECT_EQ(KivBaseUIController::PushScreen<SettingsScreen>(), nullptr) << "unmanaged: nothing happens";
  EXPECT_FALSE(KivBaseUIController::IsScreenInStack<HomeScreen>());
  EXPECT_EQ(Stack().size(), 2u);
}

TEST(ScreenStack, InitialisesOnItsFirstFrameWhenAskedAndTheFirstPushBecomesTheBottomWithoutStartingScreen) {
  tt::test::TestWorld world;
  std::vector<std::string> journal;
  gJournal = &journal;
  KivBaseUIController* controller = nullptr;
  SettingsScreen* settings = nullptr;
  {
    engine::BuildScope scope;
    controller = GameObject::CreateUI("Canvas")->AddComponent<KivBaseUIController>();
    controller->LoadInAction = KivBaseUIController::LoadIn::Start;
    settings = GameObject::CreateUI("Settings", controller->gameObject())->AddComponent<SettingsScreen>();
    settings->CanBackWhenShowing = true;
    // Registers the screen by hand, without GetAllScreen.
    controller->UIScreens.emplace_back(settings);
  }
  // With LoadIn::Start the end of the scope does not initialise anything; the first frame does.
  EXPECT_EQ(settings->initializes, 0);
  world.Step();
  EXPECT_EQ(settings->initializes, 1);
  // Without a starting screen nothing is pushed, yet the managed screen is still readied and
  // deactivated.
  EXPECT_TRUE(controller->UIStack.empty());
  EXPECT_FALSE(settings->gameObject()->activeSelf());

  KivBaseUIController::PushScreen<SettingsScreen>();
  // Settings was pushed onto an empty stack and is now the bottom screen, so this pop leaves it in
  // place and shown.
  KivBaseUIController::PopScreen();
  EXPECT_EQ(controller->UIStack.size(), 1u);
  EXPECT_TRUE(settings->IsShow);
  // Pins the number behind the enumerator, so reordering the enum fails here.
  EXPECT_EQ(static_cast<int>(KivBaseUIController::LoadIn::Start), 2);
  // Cleared while the local journal still exists, since it is destroyed before the world.
  gJournal = nullptr;
}

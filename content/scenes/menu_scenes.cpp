/*
 * Registers the builders that fill the loading scene and the main scene; nothing is created until
 * the scene manager runs one of them. Both call BuildGameSingletons before they make their canvas.
 * The main builder then works from back to front: backdrop, screens, and last the controller that
 * receives the list of screens.
 */
#include "content/scenes/menu_scenes.h"

#include "content/layouts/screen_layouts.h"
#include "content/layouts/ui_kit.h"
#include "content/looks/motion.h"
#include "content/scenes/game_singletons.h"
#include "content/ui/home_layout.h"
#include "content/ui/menu_background.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/tween/tween_ui_alpha.h"
#include "flow/scene_loader_controller.h"
#include "framework/ui/base_ui_controller.h"
#include "screens/background_controller.h"
#include "screens/first_loading.h"
#include "screens/ui_home.h"
#include "screens/ui_endgame.h"
#include "screens/ui_gameplay.h"
#include "screens/ui_loading.h"
#include "screens/ui_pause.h"
#include "screens/ui_revive.h"
#include "screens/ui_achievement.h"
#include "screens/ui_reward.h"
#include "screens/ui_select_player.h"
#include "screens/ui_setting.h"
#include "screens/ui_calibration.h"
#include "songs/game_preferences.h"

namespace game::content {

namespace {

// The menu screens draw over the run; the start-up screen over everything.
constexpr int kMainCanvasOrder = 10;
constexpr int kLoadingCanvasOrder = 100;

// Makes a root UI object with its own canvas. A higher order draws on top, so the loading canvas
// at 100 covers the main canvas at 10.
engine::GameObject* CanvasRoot(const char* name, int order) {
  auto* go = engine::GameObject::CreateUI(name);
  go->AddComponent<engine::Canvas>()->sortingOrder = order;
  return go;
}

}  // namespace

// The builder is a local static, made on the first call and returned by reference, so assigning to
// the result replaces it for the whole process. A replacement must be in place before the main
// scene's builder runs, because the builder is called there.
HomeScreenBuilder& HomeScreen() {
  static HomeScreenBuilder builder = [](engine::GameObject* parent) -> KivBaseUI* { return BuildHomeScreen(parent); };
  return builder;
}

void RegisterLoadingScene() {
  engine::SceneManager::RegisterBuilder(SceneLoaderController::LoadingScene, [](engine::Scene&) {
    auto* prefs = engine::GameObject::Create("GamePreferences");
    prefs->AddComponent<GamePreferences>()->DontDestroy = true;
    BuildGameSingletons();
    auto* canvas = CanvasRoot("Loading Canvas", kLoadingCanvasOrder);
    auto* screen = BuildFirstLoading(canvas);
    // The starter sits on its own root object, outside the canvas, so its active state does not
    // depend on the panel it points to.
    auto* starter = engine::GameObject::Create("HiddenStarterPanel");
    starter->AddComponent<HiddenStarterPanel>()->panelStarter = screen->gameObject();
  });
}

void RegisterMainScene() {
  engine::SceneManager::RegisterBuilder(SceneLoaderController::MainScene, [](engine::Scene&) {
    BuildGameSingletons();
    ApplyMotionSetting();
    auto* canvas = CanvasRoot("Main Canvas", kMainCanvasOrder);
    // Built before the screens so that it is the canvas's first child and lies behind them.
    ui::BuildMenuBackground(canvas);
    KivBaseUI* home = HomeScreen()(canvas);
    std::vector<KivBaseUI*> screens = {home,
                                       BuildUILoading(canvas),
                                       BuildUIGameplay(canvas),
                                       BuildUIPause(canvas),
                                       BuildUIRevive(canvas),
                                       BuildUIEndgame(canvas),
                                       BuildUISetting(canvas),
                                       BuildUICalibration(canvas),
                                       BuildUIReward(canvas),
                                       BuildUIAchievement(canvas),
                                       BuildUISelectPlayer(canvas)};
    // Last, so every screen exists when the controller initialises them.
    auto* controller = canvas->AddComponent<KivBaseUIController>();
    for (KivBaseUI* screen : screens) controller->UIScreens.emplace_back(screen);
    // The same pointer that comes first in UIScreens, so the starting screen is one of the
    // registered ones.
    controller->StartingScreen = home;
    controller->LoadInAction = KivBaseUIController::LoadIn::Awake;
  });
}

}  // namespace game::content

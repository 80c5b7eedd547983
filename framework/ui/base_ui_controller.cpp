/*
 * Keeps a stack of screens and moves between them. Initialize rebuilds the stack with the starting
 * screen at the bottom; Push and the pops then change it and call Show and Hide on the screens
 * involved. The static pops work on Instance() and leave a stack of fewer than two entries alone,
 * so the bottom screen stays. BatchedUpdate refits the screens to a changed safe area, then hands
 * the back and pause keys to the top.
 */
#include "framework/ui/base_ui_controller.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace game {

namespace {
// Initialises a screen the way it runs in the scene: active, so its creation step runs first.
void InitializeWhileActive(KivBaseUI* screen) {
  engine::GameObject* go = screen->gameObject();
  go->SetActive(true);
  screen->Initialize();
  go->SetActive(false);
}
}  // namespace

void KivBaseUIController::LoadInAwake() {
  if (LoadInAction == LoadIn::Awake) Initialize();
}

void KivBaseUIController::LoadInStart() {
  if (LoadInAction == LoadIn::Start) Initialize();
}

void KivBaseUIController::Initialize() {
  UIStack.clear();
  for (const auto& ref : UIScreens)
    if (KivBaseUI* screen = ref.Get()) InitializeWhileActive(screen);
  if (KivBaseUI* start = StartingScreen.Get()) {
    // The loop has already set up a starting screen listed in UIScreens; this covers one that is
    // not.
    if (!start->IsInitialized) InitializeWhileActive(start);
    UIStack.emplace_back(start);
    start->Show();
  }
}

void KivBaseUIController::GetAllScreen() {
  UIScreens.clear();
  for (KivBaseUI* screen : gameObject()->GetComponentsInChildren<KivBaseUI>()) UIScreens.emplace_back(screen);
}

void KivBaseUIController::RemoveAllScreen() { UIScreens.clear(); }

KivBaseUI* KivBaseUIController::GetScreenInTop() {
  const auto& stack = Instance()->UIStack;
  return stack.empty() ? nullptr : stack.back().Get();
}

void KivBaseUIController::Push(KivBaseUI* screen) {
  if (!UIStack.empty() && screen->HideOldUIWhenPush)
    if (KivBaseUI* top = UIStack.back().Get()) top->Hide();
  screen->Show();
  UIStack.emplace_back(screen);
}

// Needs at least two entries, since back() is read again after the pop; both callers check the
// size first.
std::pair<KivBaseUI*, KivBaseUI*> KivBaseUIController::PopTop() {
  KivBaseUI* popped = UIStack.back().Get();
  UIStack.pop_back();
  return {popped, UIStack.back().Get()};
}

void KivBaseUIController::PopScreen() {
  KivBaseUIController* self = Instance();
  if (self->UIStack.size() < 2) return;
  auto [popped, top] = self->PopTop();
  if (popped) popped->Hide();
  // A screen destroyed while on the stack cannot say; the one below is revealed.
  if ((!popped || popped->ShowOldUIWhenPop) && top) top->Show();
}

void KivBaseUIController::PopScreen(bool showNewScreen) {
  KivBaseUIController* self = Instance();
  if (self->UIStack.size() < 2) return;
  auto [popped, top] = self->PopTop();
  if (popped) popped->Hide();
  if (showNewScreen && top) top->Show();
}

void KivBaseUIController::PopAllScreen() {
  // Taken before the loop because each pop shrinks the stack: three entries give two pops.
  const size_t count = Instance()->UIStack.size();
  for (size_t i = 1; i < count; ++i) PopScreen();
}

void KivBaseUIController::FollowSafeArea() {
  const engine::Rect area = engine::Screen::safeArea();
  const glm::ivec2 screen(engine::Screen::width(), engine::Screen::height());
  // Both are compared because the anchors are ratios of the two.
  if (area == _fittedArea && screen == _fittedScreen) return;
  _fittedArea = area;
  _fittedScreen = screen;
  for (const auto& ref : UIScreens)
    if (KivBaseUI* screen = ref.Get()) screen->FitSafeArea();
}

void KivBaseUIController::BatchedUpdate() {
  if (!IsLiveInstance()) return;
  FollowSafeArea();
  if (UIStack.size() < 2) return;
  const bool back = engine::Input::backKeyDown();
  const bool pause = engine::Input::pauseKeyDown() || engine::Input::GetPadButtonDown(engine::PadButton::Start);
  if (!back && !pause) return;
  KivBaseUI* top = UIStack.back().Get();
  if (!top) return;
  // Back wins when both keys go down together, but on a screen that refuses back a pause press
  // still counts.
  if (back && top->CanBackWhenShowing)
    top->OnBackKey();
  else if (pause)
    top->OnPauseKey();
}

}  // namespace game

#include "framework/ui/base_ui.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "framework/ui/base_ui_controller.h"
#include "framework/ui/ui_automation.h"

namespace game {

bool KivBaseUI::CanClick() {
  const float now = engine::Time::unscaledTime();
  if (now > _lastClickTime + DelayTimeClick) {
    _lastClickTime = now;
    return true;
  }
  // The click that asked counts as ignored for the automation log.
  engine::Selectable::RefuseClick();
  return false;
}

void KivBaseUI::Initialize() { IsInitialized = true; }

void KivBaseUI::OnBackKey() { KivBaseUIController::PopScreen(); }

void KivBaseUI::Show() {
  if (IsShow) return;
  // A hide still playing (or waiting out its delay) would deactivate the screen when it
  // finishes, after this show.
  if (TweenUIHide) TweenUIHide->Stop(false);
  if (UsingTweenShow && TweenUIShow) {
    TweenUIShow->PlayForward();
  } else {
    gameObject()->SetActive(true);
  }
  ShowOther();
  IsShow = true;
  UiAutomation::ScreenChanged(*this, true);
}

void KivBaseUI::Hide() {
  if (!IsShow) return;
  HideOther();
  if (UsingTweenHide && TweenUIHide) {
    TweenUIHide->PlayReverse();
  } else {
    gameObject()->SetActive(false);
  }
  IsShow = false;
  UiAutomation::ScreenChanged(*this, false);
}

void KivBaseUI::Awake() {
  if (InitializeOn == InitializeOnEvent::Awake) Initialize();
  FitSafeArea();
}

void KivBaseUI::Start() {
  if (InitializeOn == InitializeOnEvent::Start) Initialize();
  FitSafeArea();
}

void KivBaseUI::FitSafeArea() {
  if (!UsingSafeArea) return;
  if (!SafePanel) SafePanel = gameObject()->rectTransform();
  if (!SafePanel) return;
  const engine::Rect area = engine::Screen::safeArea();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return;
  const glm::vec2 anchorMin(area.x / w, area.y / h);
  const glm::vec2 anchorMax((area.x + area.width) / w, (area.y + area.height) / h);
  // NaN fails every comparison, so "not >= 0" refuses it along with negative values.
  for (float v : {anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y})
    if (!(v >= 0)) return;
  SafePanel->anchorMin = anchorMin;
  SafePanel->anchorMax = anchorMax;
}

}  // namespace game

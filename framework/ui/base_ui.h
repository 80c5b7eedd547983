#pragma once
// KivBaseUI: the base of every full-screen panel. It shows and hides itself (at once or through a
// group tween), fits its panel into the device's safe area and debounces its buttons' clicks.
// KivBaseUIController (base_ui_controller.h) keeps the screens on a stack.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "framework/tween/tween_ui_control.h"

namespace game {

class KivBaseUI : public engine::Behaviour {
 public:
  enum class InitializeOnEvent { None = 0, Awake = 1, Start = 2 };

  float DelayTimeClick = 0.5f;
  InitializeOnEvent InitializeOn = InitializeOnEvent::None;
  bool UsingSafeArea = true;
  engine::Ref<engine::RectTransform> SafePanel;  // unset: the screen's own rectangle
  bool HideOldUIWhenPush = true;
  bool ShowOldUIWhenPop = true;
  bool CanBackWhenShowing = false;
  bool UsingTweenShow = false;
  bool UsingTweenHide = false;
  engine::Ref<KivTweenUIControl> TweenUIShow;
  engine::Ref<KivTweenUIControl> TweenUIHide;
  bool IsInitialized = false;
  bool IsShow = false;

  // True, and the click recorded, when more than DelayTimeClick unscaled seconds have passed
  // since the last accepted click; buttons ask it before acting.
  bool CanClick();

  virtual void Initialize();
  virtual void Show();
  virtual void Hide();
  virtual void ShowOther() {}
  virtual void HideOther() {}
  // The back key while this screen is on top and CanBackWhenShowing: pops it. A screen whose
  // way back is more than a pop (leaving a run) does that instead.
  virtual void OnBackKey();
  // The pause key (P, Pause) or a game controller's Start while this screen is on top (and not
  // the bottom one): nothing, unless the screen has something to pause or resume.
  virtual void OnPauseKey() {}

  // Sets SafePanel's anchors to the screen's safe area; leaves them when the area is unusable.
  void FitSafeArea();

 protected:
  KivBaseUI() = default;
  void Awake() override;
  void Start() override;

 private:
  float _lastClickTime = 0;
};

}  // namespace game

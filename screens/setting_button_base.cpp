/*
 * Draws the switch from the dot's x: SetDotX moves the dot and then refreshes the fills, so both
 * the instant and the sliding path keep them in step.
 */
#include "screens/setting_button_base.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "framework/tween/value_tween_action.h"

namespace game {

void SettingButtonBase::Initialize(bool enable) {
  // A slide left running would overwrite the position set below.
  _moveDot.Kill();
  ShowDot(enable);
  SetDotX(enable ? RightDotXPosition : -RightDotXPosition);
  if (Toggle) Toggle->SetIsOnWithoutNotify(enable);
}

void SettingButtonBase::UpdateRender(bool active) {
  ShowDot(active);
  _moveDot.Kill();
  if (!Dot) return;
  // Starts from the dot's present x, so a switch reversed in mid-slide turns back without a jump.
  const float from = Dot->anchoredPosition.x;
  const float to = active ? RightDotXPosition : -RightDotXPosition;
  _moveDot = KivValueTweenAction::AddValueTweenAction(from, to, SlideSeconds, {}, [this](float x) { SetDotX(x); })
                 .SetLink(this);
}

void SettingButtonBase::UpdateSlide() {
  if (!Dot || RightDotXPosition == 0) return;
  // Maps the dot's x to 0..1: with RightDotXPosition 40, x = -40 gives 0, x = 0 gives 0.5 and x =
  // 40 gives 1. The check above keeps a zero width from dividing by zero.
  const float t = (Dot->anchoredPosition.x + RightDotXPosition) / (2 * RightDotXPosition);
  if (SlideOn) SlideOn->SetFillAmount(t);
  if (SlideOff) SlideOff->SetFillAmount(1 - t);
}

void SettingButtonBase::ShowDot(bool active) {
  if (DotOn) DotOn->SetActive(active);
  if (DotOff) DotOff->SetActive(!active);
}

void SettingButtonBase::SetDotX(float x) {
  if (!Dot) return;
  Dot->anchoredPosition.x = x;
  UpdateSlide();
}

}  // namespace game

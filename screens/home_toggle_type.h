#pragma once
// HomeToggleType: one category tab of the home screen. Selecting it cross-fades its two looks,
// slides the shared underline under it and tells the menu background which page is in view.
#include "engine/core/component.h"

namespace engine {
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

class KivTweenUIAlpha;
class KivTweenUIPosition;

class HomeToggleType : public engine::Behaviour {
 public:
  bool FirstActive = false;
  int Index = 0;
  engine::Toggle* Toggle = nullptr;
  KivTweenUIAlpha* NoneSelected = nullptr;
  KivTweenUIAlpha* Selected = nullptr;
  KivTweenUIPosition* LineTweenUI = nullptr;

  void Initialize();
  void SetSelected(bool selected);

 private:
  engine::RectTransform* _rect = nullptr;
};

}  // namespace game

#pragma once
// SettingButtonBase: one on/off switch of the settings screen, drawn as a dot sliding along a
// track whose "on" and "off" parts are two filled images.
#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

class SettingButtonBase : public engine::Behaviour {
 public:
  static constexpr float SlideSeconds = 0.15f;

  float RightDotXPosition = 40;  // the dot's x when on; off is its negative
  engine::Image* SlideOn = nullptr;
  engine::Image* SlideOff = nullptr;
  engine::RectTransform* Dot = nullptr;
  engine::GameObject* DotOn = nullptr;
  engine::GameObject* DotOff = nullptr;
  engine::Toggle* Toggle = nullptr;

  // Puts the switch in the given state at once, without telling the toggle's listeners.
  void Initialize(bool enable);
  // Slides the dot to the given state.
  void UpdateRender(bool active);
  // The track's fills follow the dot.
  void UpdateSlide();

 private:
  void ShowDot(bool active);
  void SetDotX(float x);
  engine::Tween _moveDot;
};

}  // namespace game

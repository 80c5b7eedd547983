#pragma once
// KivMaskText: a one-line label inside a fixed-width window. A text that fits is centred (or kept
// left-aligned); a wider one is left-aligned and, while playing, slides slowly to show its end,
// pauses, slides back, pauses, and so on until stopped.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class KivMaskText : public engine::Behaviour {
 public:
  enum class InitializeInEvent { None = 0, Awake = 1, Start = 2 };

  engine::TextLabel* MainText = nullptr;  // nullptr: the label on its first child
  engine::RectTransform* MainRect = nullptr;  // nullptr: its first child's rectangle
  InitializeInEvent InitializeIn = InitializeInEvent::None;
  bool PlayAfterInitialize = false;
  bool PlayOnEnable = true;
  bool StopOnDisable = true;
  float MaxWidth = -1;  // negative: its own rectangle's width
  std::string DefaultText = "Default text so long, you don't need to care this.";
  float DelayForward = 2;
  float DelayReverse = 2;
  bool CentreWhenFits = true;  // false: a text that fits stays left-aligned, level with its neighbours
  bool IsInitialize = false;
  // Asked before every slide: a player's reduced-motion setting keeps long texts still (showing
  // their start). Unset: texts always slide.
  static inline std::function<bool()> SlidesAllowed;

  void Initialize(const std::string& text);
  void UpdateText(const std::string& text);
  void Play();
  void Stop();

  float textWidth() const { return _textWidth; }
  float scrollTime() const { return _scrollTime; }
  glm::vec2 endPosition() const { return _endPosition; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResolveReferences();
  void TweenTextLabel(glm::vec2 startPos, glm::vec2 endPos, float duration);

  glm::vec2 _startPosition{0.0f}, _endPosition{0.0f};
  float _scrollTime = 0;
  float _textWidth = 0;
  engine::Tween _animation;
};

}  // namespace game

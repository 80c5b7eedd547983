/*
 * Animates the anchored position of MainTarget, with a special reverse play that continues onward.
 * For that play PlayReverse raises _incrementalPlay around PlayTween, and StartOf and EndOf answer
 * differently while it is set.
 */
#include "framework/tween/tween_ui_position.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace game {

void KivTweenUIPosition::PlayReverse() {
  if (!ReverseIncremental) return PlayTween(false);
  PlaySettings settings = SettingsFor(false);
  // An onward move is a single pass, whatever style the component has.
  settings.style = KivTweenStyle::Once;
  _incrementalPlay = true;
  PlayTween(false, settings);
  // Lowered at once, so later plays get the ordinary start and end again.
  _incrementalPlay = false;
}

glm::vec2 KivTweenUIPosition::StartOf(bool forward) const {
  return _incrementalPlay ? ToValue : KivTweenUIValue::StartOf(forward);
}

glm::vec2 KivTweenUIPosition::EndOf(bool forward) const {
  // From (0, 0) to (100, 0), the onward play runs from (100, 0) to (200, 0).
  return _incrementalPlay ? ToValue + (ToValue - FromValue) : KivTweenUIValue::EndOf(forward);
}

bool KivTweenUIPosition::ReadOwn(glm::vec2& out) const {
  auto* rect = gameObject()->rectTransform();
  if (rect) out = rect->anchoredPosition;
  return rect != nullptr;
}

void KivTweenUIPosition::WriteOwn(const glm::vec2& value) {
  if (auto* rect = gameObject()->rectTransform()) rect->anchoredPosition = value;
}

void KivTweenUIPosition::WriteTarget(const glm::vec2& value) {
  if (MainTarget) MainTarget->anchoredPosition = value;
}

engine::Tween KivTweenUIPosition::TweenTarget(const glm::vec2& end, bool, const PlaySettings&) {
  return engine::Tweens::AnchorPos(MainTarget, end, Duration);
}

}  // namespace game

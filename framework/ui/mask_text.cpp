/*
 * Slides a label that is too wide for its window back and forth. UpdateText measures the text and
 * stores the end offset and slide time; Play waits DelayForward and starts TweenTextLabel, whose
 * completion waits DelayReverse and starts it again with the ends swapped. The cycle therefore
 * lives by turns in a delay routine and in _animation, and Stop has to end both.
 */
#include "framework/ui/mask_text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "framework/tween/value_tween_action.h"
#include "framework/util/func_go.h"

namespace game {

// Fills only what is still unset. UpdateText calls it too, because a text can be set before Awake
// has run.
void KivMaskText::ResolveReferences() {
  engine::GameObject* go = gameObject();
  engine::GameObject* first = go->childCount() > 0 ? go->GetChild(0) : nullptr;
  if (!MainText && first) MainText = first->GetComponent<engine::TextLabel>();
  if (!MainRect && first) MainRect = first->rectTransform();
  if (MaxWidth < 0) {
    glm::mat3 m;
    engine::UiRect rect;
    if (engine::RectLayout::Resolve(go, {engine::Screen::width(), engine::Screen::height()}, m, rect))
      MaxWidth = rect.size().x;
    else if (const engine::RectTransform* own = go->rectTransform())
      MaxWidth = own->sizeDelta.x;
  }
}

void KivMaskText::Awake() {
  ResolveReferences();
  // The flag keeps DefaultText from replacing a text that a caller has already set.
  if (InitializeIn == InitializeInEvent::Awake && !IsInitialize) Initialize(DefaultText);
}

void KivMaskText::Start() {
  if (InitializeIn == InitializeInEvent::Start && !IsInitialize) Initialize(DefaultText);
}

void KivMaskText::OnEnable() {
  if (PlayOnEnable && IsInitialize) Play();
}

void KivMaskText::OnDisable() {
  if (StopOnDisable && IsInitialize) Stop();
}

void KivMaskText::Initialize(const std::string& text) {
  IsInitialize = true;
  UpdateText(text);
  if (PlayAfterInitialize) Play();
}

void KivMaskText::UpdateText(const std::string& text) {
  ResolveReferences();
  if (!MainText || !MainRect) return;
  MainText->alignment = engine::TextAlignment::Left;
  MainRect->anchoredPosition = {0, 0};
  MainText->text = text;
  _textWidth = MainText->preferredWidth();
  if (_textWidth <= MaxWidth) {
    if (CentreWhenFits) MainText->alignment = engine::TextAlignment::Center;
    _startPosition = _endPosition = {0, 0};
    _scrollTime = 0;
    return;
  }
  _startPosition = {0, 0};
  // With MaxWidth 200 and a text 350 wide, the end is x = -150 and the slide takes 1.5 seconds; an
  // overflow of 80 takes 3.2.
  _endPosition = {MaxWidth - _textWidth, 0};
  const float overflow = _textWidth - MaxWidth;
  // Short overflows crawl at 25 units a second, long ones move at 100.
  _scrollTime = overflow < 100 ? overflow / 25 : overflow / 100;
}

void KivMaskText::Play() {
  if (!MainRect || _textWidth <= MaxWidth) return;
  // A second Play restarts the cycle rather than running two at once.
  Stop();
  MainRect->anchoredPosition = _startPosition;
  if (!gameObject()->activeInHierarchy()) return;
  // The lambda reads the positions and time when the delay ends, so a text changed during the wait
  // slides by its new measurements.
  StartRoutine(KivFuncGO::DelayRoutine([this] { TweenTextLabel(_startPosition, _endPosition, _scrollTime); },
                                       DelayForward));
}

// Leaves the label where it is; Play is what puts it back at the start.
void KivMaskText::Stop() {
  StopAllRoutines();
  _animation.Kill();
}

void KivMaskText::TweenTextLabel(glm::vec2 startPos, glm::vec2 endPos, float duration) {
  _animation.Kill();
  // A refusal also ends the cycle, as no further delay is queued; sliding resumes only with
  // another Play.
  if (SlidesAllowed && !SlidesAllowed()) {
    if (MainRect) MainRect->anchoredPosition = _startPosition;
    return;
  }
  _animation = KivValueTweenAction::AddValueTweenAction(
                   0, 1, duration, {},
                   [this, startPos, endPos](float p) {
                     if (MainRect) MainRect->anchoredPosition = startPos + (endPos - startPos) * std::clamp(p, 0.0f, 1.0f);
                   },
                   [this, startPos, endPos, duration] {
                     if (!gameObject()->activeInHierarchy()) return;
                     StartRoutine(KivFuncGO::DelayRoutine(
                         [this, startPos, endPos, duration] { TweenTextLabel(endPos, startPos, duration); }, DelayReverse));
                   },
                   engine::Ease::Linear)
                   .SetLink(this);
}

}  // namespace game

#include "screens/home_scroller_vertical.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"
#include "screens/home_song_info.h"

namespace game {

namespace {
constexpr float kCanvasUnitsPerWorldUnit = 100;

glm::ivec2 ScreenSize() { return {engine::Screen::width(), engine::Screen::height()}; }
}  // namespace

int HomeScrollerVertical::RowsShowing(float screenWidth, float screenHeight) {
  if (screenWidth <= 0) return 3;
  const float r = screenHeight / screenWidth;
  return r < 1.8f ? 3 : r < 2.0f ? 4 : 5;
}

engine::RectTransform* HomeScrollerVertical::ContentPanel() const { return ScrollRect ? ScrollRect->content : nullptr; }

void HomeScrollerVertical::Initialize() {
  engine::RectTransform* content = ContentPanel();
  const size_t n = content ? content->gameObject()->childCount() : 0;
  GOElements.assign(n, nullptr);
  SongElements.assign(n, nullptr);
  RectElements.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* child = content->gameObject()->GetChild(i);
    GOElements[i] = child;
    SongElements[i] = child->GetComponent<HomeSongInfo>();
    RectElements[i] = child->rectTransform();
    if (RectElements[i]) {
      RectElements[i]->anchorMin = RectElements[i]->anchorMax = RectElements[i]->pivot = {0.5f, 1.0f};
      if (CenterElement) RectElements[i]->sizeDelta = CenterElement->sizeDelta;
    }
    if (SongElements[i]) SongElements[i]->SetSelected(false);
  }
  const glm::vec2 screen = ScreenSize();
  const float shrink = screen.y > 0 ? 100.0f / screen.y : 0.0f;
  ElementShrinkage = {shrink, shrink};
  NumberElementShowing = RowsShowing(screen.x, screen.y);
  _distance.assign(n, 0.0f);
  _distReposition.assign(n, 0.0f);
  if (LayoutGroup) LayoutGroup->Layout();
  FocusedElementIndex = 0;
  IsInitialize = true;
}

// Each row's signed distance below the focus line, from one resolve of the content per frame
// (a row's place inside the content is a single step), so a long list costs little per row.
bool HomeScrollerVertical::MeasureDistances(float& focusY) {
  engine::RectTransform* content = ContentPanel();
  if (!content || !CenterElement) return false;
  glm::mat3 toScreen;
  engine::UiRect contentRect;
  const glm::ivec2 screen = ScreenSize();
  if (!engine::RectLayout::Resolve(content->gameObject(), screen, toScreen, contentRect)) return false;
  const float pixelsPerCanvasUnit = std::max(glm::length(glm::vec2(toScreen[1])), 1e-6f);
  const float toWorld = 1.0f / (pixelsPerCanvasUnit * kCanvasUnitsPerWorldUnit);
  focusY = engine::RectLayout::PivotOnScreen(CenterElement->gameObject(), screen).y * toWorld;
  for (size_t i = 0; i < RectElements.size(); ++i) {
    const engine::RectPlacement p = engine::RectLayout::Place(*RectElements[i], contentRect);
    const float rowY = engine::Apply(toScreen, p.pivotPosition).y * toWorld;
    _distReposition[i] = focusY - rowY;
    _distance[i] = std::abs(_distReposition[i]);
  }
  return true;
}

void HomeScrollerVertical::BatchedUpdate() {
  if (!IsInitialize || GOElements.empty() || ShowHideAnimation) return;
  float focusY = 0;
  if (!MeasureDistances(focusY)) return;
  for (size_t i = 0; i < RectElements.size(); ++i) {
    _scale = glm::max(ElementMinScale, 1.0f / (ElementShrinkage * _distance[i] + 1.0f));
    RectElements[i]->localScale = {_scale.x, _scale.y, 1.0f};
  }
  if (LayoutGroup) LayoutGroup->Layout();

  const float m = _distance.empty() ? 0.0f : *std::min_element(_distance.begin(), _distance.end());
  for (size_t i = 0; i < SongElements.size(); ++i) {
    const bool selected = std::abs(m - _distance[i]) < 0.001f;
    if (SongElements[i] && SongElements[i]->SelectedInScroller != selected) SongElements[i]->SetSelected(selected);
    if (selected) FocusedElementIndex = static_cast<int>(i);
  }
  const int f = FocusedElementIndex;
  for (size_t i = 0; i < GOElements.size(); ++i) {
    const int k = static_cast<int>(i);
    if (GOElements[i]->childCount() == 0) continue;
    engine::GameObject* first = GOElements[i]->GetChild(0);
    const bool show = k == f - 1 || (k >= f && k <= f + NumberElementShowing);
    if (first->activeSelf() != show) first->SetActive(show);
  }

  const bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
  if (!held && !Snapping) ScrollingElements();
  if (StopMomentumOnEnd && ScrollRect) {
    // Past either end the glide, not momentum, brings the end row back onto the line.
    const bool firstBelow = _distReposition.front() > 0;
    const bool lastAbove = _distReposition.back() < 0;
    if (firstBelow || lastAbove) ScrollRect->StopMovement();
  }
}

void HomeScrollerVertical::ScrollingElements() {
  engine::RectTransform* content = ContentPanel();
  if (!content || _distReposition.empty()) return;
  _currentAnchorPosition = content->anchoredPosition;
  const float d = _distReposition[static_cast<size_t>(FocusedElementIndex)];
  const float t = std::clamp(engine::Time::deltaTime() * TimeMultiplier, 0.0f, 1.0f);
  content->anchoredPosition = {_currentAnchorPosition.x, _currentAnchorPosition.y + d * 10 * t};
}

void HomeScrollerVertical::SnapSlowly(int elementIndex) {
  engine::RectTransform* content = ContentPanel();
  if (!content || elementIndex < 0 || elementIndex >= static_cast<int>(RectElements.size())) return;
  _snapToElement.Kill(true);
  Snapping = true;
  const glm::vec2 from = RectElements[static_cast<size_t>(FocusedElementIndex)]->anchoredPosition;
  const glm::vec2 to = RectElements[static_cast<size_t>(elementIndex)]->anchoredPosition;
  auto value = std::make_shared<glm::vec3>(from, 0.0f);
  _snapToElement = engine::Tweens::To(
                       [value] { return *value; },
                       [value, content](glm::vec3 v) {
                         *value = v;
                         content->anchoredPosition = {content->anchoredPosition.x, -v.y};
                       },
                       glm::vec3(to, 0.0f), 0.5f)
                       .OnComplete([this] { Snapping = false; })
                       .SetLink(this);
}

}  // namespace game

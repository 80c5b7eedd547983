/*
 * Keeps a window of rows around the focused one and does its work only there. Each frame the
 * window is placed, its distances to the focus line measured, its scales derived from them, the
 * column laid out again and the nearest row chosen as the new focus. Afterwards the content glides
 * to bring that row onto the line, unless a finger or a snap is moving it. Initialize must run
 * after the rows exist, since it takes the content's children as they are at that moment.
 */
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
#include "screens/home_song_info.h"

namespace game {

namespace {
constexpr float kCanvasUnitsPerWorldUnit = 100;

glm::ivec2 ScreenSize() { return {engine::Screen::width(), engine::Screen::height()}; }
}  // namespace

int HomeScrollerVertical::RowsShowing(float screenWidth, float screenHeight) {
  // A width of zero or less would spoil the division, so it gets the smallest count. Otherwise
  // 1080 by 1920 has ratio 1.78 and gives 3, 1200 by 2280 has 1.9 and gives 4, and 1080 by 2160
  // has 2.0 and gives 5.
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
  _rowHeight = CenterElement ? CenterElement->sizeDelta.y : 0.0f;
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* child = content->gameObject()->GetChild(i);
    GOElements[i] = child;
    SongElements[i] = child->GetComponent<HomeSongInfo>();
    RectElements[i] = child->rectTransform();
    // With anchors and pivot at the top centre, a row's anchoredPosition.y is exactly minus its
    // top, which LayoutColumn writes and MeasureDistances reads back.
    RectElements[i]->anchorMin = RectElements[i]->anchorMax = RectElements[i]->pivot = {0.5f, 1.0f};
    if (CenterElement) RectElements[i]->sizeDelta = CenterElement->sizeDelta;
    RectElements[i]->localScale = {ElementMinScale.x, ElementMinScale.y, 1.0f};
    child->SetActive(false);
    if (SongElements[i]) SongElements[i]->SetSelected(false);
  }
  const glm::vec2 screen = ScreenSize();
  const float shrink = screen.y > 0 ? 100.0f / screen.y : 0.0f;
  ElementShrinkage = {shrink, shrink};
  NumberElementShowing = RowsShowing(screen.x, screen.y);
  _distance.assign(n, 0.0f);
  _distReposition.assign(n, 0.0f);
  // An empty window: SetWindow then finds no rows to retire and only switches on those around row
  // 0.
  _lo = 0, _hi = -1;
  SetWindow(0);
  LayoutColumn();
  FocusedElementIndex = 0;
  IsInitialize = true;
}

void HomeScrollerVertical::SetWindow(int focus) {
  // Beyond three rows from the focus a row is at its smallest and draws nothing.
  const int last = static_cast<int>(GOElements.size()) - 1;
  // Focus 10 with 3 rows showing and a long list gives rows 7 to 15. An empty list gives hi = -1,
  // and the loops below do nothing.
  const int lo = std::max(0, focus - 3), hi = std::min(last, focus + NumberElementShowing + 2);
  for (int i = _lo; i <= _hi; ++i) {
    if (i >= lo && i <= hi) continue;
    const auto k = static_cast<size_t>(i);
    // RowTop counts rows outside the window at the smallest scale, so a row that leaves must
    // really have it.
    RectElements[k]->localScale = {ElementMinScale.x, ElementMinScale.y, 1.0f};
    if (SongElements[k] && SongElements[k]->SelectedInScroller) SongElements[k]->SetSelected(false);
    GOElements[k]->SetActive(false);
  }
  for (int i = lo; i <= hi; ++i)
    if (!GOElements[static_cast<size_t>(i)]->activeSelf()) GOElements[static_cast<size_t>(i)]->SetActive(true);
  _lo = lo, _hi = hi;
}

float HomeScrollerVertical::RowTop(int i) const {
  // With height 100, Spacing 14 and smallest scale 0.8 the stride is 94. If the window starts at
  // row 2, that row's top is 188; should it be at full scale, row 3 starts at 188 + 114 = 302.
  // Rows past the window add the plain stride again.
  const float minStride = _rowHeight * ElementMinScale.y + Spacing;
  if (i <= _lo) return static_cast<float>(i) * minStride;
  float top = static_cast<float>(_lo) * minStride;
  const int end = std::min(i, _hi + 1);
  for (int k = _lo; k < end; ++k) top += _rowHeight * RectElements[static_cast<size_t>(k)]->localScale.y + Spacing;
  return top + static_cast<float>(i - end) * minStride;
}

void HomeScrollerVertical::LayoutColumn() {
  float top = RowTop(_lo);
  for (int i = _lo; i <= _hi; ++i) {
    engine::RectTransform* rt = RectElements[static_cast<size_t>(i)];
    rt->anchoredPosition = {0, -top};
    top += _rowHeight * rt->localScale.y + Spacing;
  }
  // The top of the row after the last one is the column's height plus one Spacing, which is taken
  // off again.
  if (engine::RectTransform* content = ContentPanel())
    content->sizeDelta.y = RowTop(static_cast<int>(RectElements.size())) - Spacing;
}

// One resolve of the content per frame: a row's place inside it is a single step.
bool HomeScrollerVertical::MeasureDistances() {
  engine::RectTransform* content = ContentPanel();
  if (!content || !CenterElement) return false;
  glm::mat3 toScreen;
  engine::UiRect contentRect;
  const glm::ivec2 screen = ScreenSize();
  if (!engine::RectLayout::Resolve(content->gameObject(), screen, toScreen, contentRect)) return false;
  // The matrix's second column is where one canvas unit of y lands on the screen, so its length is
  // the scale in pixels. The lower bound keeps the next division from dividing by zero.
  const float pixelsPerCanvasUnit = std::max(glm::length(glm::vec2(toScreen[1])), 1e-6f);
  const float toWorld = 1.0f / (pixelsPerCanvasUnit * kCanvasUnitsPerWorldUnit);
  const float focusY = engine::RectLayout::PivotOnScreen(CenterElement->gameObject(), screen).y * toWorld;
  const auto distanceOf = [&](float top) {
    return focusY - engine::Apply(toScreen, glm::vec2(0, contentRect.max.y - top)).y * toWorld;
  };
  for (int i = _lo; i <= _hi; ++i) {
    const auto k = static_cast<size_t>(i);
    _distReposition[k] = distanceOf(-RectElements[k]->anchoredPosition.y);
    _distance[k] = std::abs(_distReposition[k]);
  }
  // The end rows are measured even when they lie outside the window, because the momentum stop in
  // BatchedUpdate tests them each frame. That method returns early on an empty list, so front and
  // back exist here.
  _distReposition.front() = distanceOf(RowTop(0));
  _distReposition.back() = distanceOf(RowTop(static_cast<int>(RectElements.size()) - 1));
  return true;
}

void HomeScrollerVertical::BatchedUpdate() {
  if (!IsInitialize || GOElements.empty() || ShowHideAnimation) return;
  // A jump further than the window (a long fling, a snap far away) moves it along in steps.
  for (int pass = 0; pass < 8; ++pass) {
    SetWindow(FocusedElementIndex);
    if (!MeasureDistances()) return;
    for (int i = _lo; i <= _hi; ++i) {
      const auto k = static_cast<size_t>(i);
      // A row on the line has scale 1. On a screen 1000 high the shrinkage is 0.1, so a row 1 unit
      // away gets 1 / 1.1, about 0.91, and from 2.5 units on it stays at 0.8 with the default
      // minimum.
      _scale = glm::max(ElementMinScale, 1.0f / (ElementShrinkage * _distance[k] + 1.0f));
      RectElements[k]->localScale = {_scale.x, _scale.y, 1.0f};
    }
    LayoutColumn();
    float m = _distance[static_cast<size_t>(_lo)];
    for (int i = _lo; i <= _hi; ++i) m = std::min(m, _distance[static_cast<size_t>(i)]);
    int focus = FocusedElementIndex;
    for (int i = _lo; i <= _hi; ++i) {
      const auto k = static_cast<size_t>(i);
      // Rows within 0.001 of the smallest distance are all marked selected; the lowest of them in
      // the list becomes the focus.
      const bool selected = std::abs(m - _distance[k]) < 0.001f;
      if (SongElements[k] && SongElements[k]->SelectedInScroller != selected) SongElements[k]->SetSelected(selected);
      if (selected) focus = i;
    }
    // A focus on the window's edge may mean that a nearer row lies beyond it, so another pass
    // moves the window, unless the edge is the list's own end. With rows 7 to 15 and a new focus
    // of 15, the next window is 12 to 20.
    const bool settled = focus == FocusedElementIndex || (focus > _lo && focus < _hi) || focus == 0 ||
                         focus == static_cast<int>(GOElements.size()) - 1;
    FocusedElementIndex = focus;
    if (settled) break;
  }
  const int f = FocusedElementIndex;
  for (int i = _lo; i <= _hi; ++i) {
    engine::GameObject* row = GOElements[static_cast<size_t>(i)];
    if (row->childCount() == 0) continue;
    engine::GameObject* first = row->GetChild(0);
    // Narrower than the window: with focus 10 and 3 showing, rows 9 to 13 draw their content,
    // while the others only keep their place in the column.
    const bool show = i == f - 1 || (i >= f && i <= f + NumberElementShowing);
    if (first->activeSelf() != show) first->SetActive(show);
  }

  const bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
  // Drag, snap and glide all move the content's anchoredPosition, so the glide waits until the
  // other two are over.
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
  // One world unit is 100 canvas units, so d * 10 is a tenth of the remaining way. With
  // TimeMultiplier 60, a frame of 1/60 s gives t = 1: a row 0.5 units below the line moves the
  // content up by 5. The clamp keeps a slow frame from overshooting.
  const float t = std::clamp(engine::Time::deltaTime() * TimeMultiplier, 0.0f, 1.0f);
  content->anchoredPosition = {_currentAnchorPosition.x, _currentAnchorPosition.y + d * 10 * t};
}

void HomeScrollerVertical::SnapSlowly(int elementIndex) {
  engine::RectTransform* content = ContentPanel();
  if (!content || elementIndex < 0 || elementIndex >= static_cast<int>(RectElements.size())) return;
  _snapToElement.Kill(true);
  // Set after the kill, so a completion raised by ending the old tween cannot clear the flag for
  // the new snap.
  Snapping = true;
  // Rows hang below the content's top: a row's local y is minus its top.
  auto value = std::make_shared<glm::vec3>(0, -RowTop(FocusedElementIndex), 0);
  // Both lambdas share value, which keeps the tween's state alive after this call returns. The
  // target uses the row scales of this moment; they change as the list moves, and the glide
  // corrects the rest once Snapping is false.
  _snapToElement = engine::Tweens::To(
                       [value] { return *value; },
                       [value, content](glm::vec3 v) {
                         *value = v;
                         content->anchoredPosition = {content->anchoredPosition.x, -v.y};
                       },
                       glm::vec3(0, -RowTop(elementIndex), 0), 0.5f)
                       .OnComplete([this] { Snapping = false; })
                       .SetLink(this);
}

}  // namespace game

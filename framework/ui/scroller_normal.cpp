/*
 * Each update compares the height of every list entry with two markers and switches the entry's
 * first child on or off. It works from the elements that Initialize collected, and does nothing
 * before that.
 */
#include "framework/ui/scroller_normal.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/rect_layout.h"

namespace game {

// Takes a snapshot of Content's children, so it must be called again after entries are added.
void KivScrollerNormal::Initialize() {
  elements.clear();
  if (Content) {
    engine::GameObject* go = Content->gameObject();
    for (size_t i = 0; i < go->childCount(); ++i) elements.push_back(go->GetChild(i));
  }
  _initialized = true;
}

void KivScrollerNormal::Start() {
  if (InitializeOnStart) Initialize();
}

void KivScrollerNormal::OnEnable() {
  if (_initialized && ResetOnEnable && Content) Content->anchoredPosition = {0, 0};
}

void KivScrollerNormal::Update() {
  // A list with fewer entries than NumberOfElementShowing is left as it is.
  if (!_initialized || elements.empty() || static_cast<int>(elements.size()) < NumberOfElementShowing) return;
  if (!TopContent || !BottomContent) return;
  // Heights compared on screen: UI objects have no meaningful world position of their own.
  const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
  const float top = engine::RectLayout::PivotOnScreen(TopContent->gameObject(), screen).y;
  const float bottom = engine::RectLayout::PivotOnScreen(BottomContent->gameObject(), screen).y;
  for (const auto& ref : elements) {
    engine::GameObject* entry = ref.Get();
    if (!entry || entry->childCount() == 0) continue;
    const float y = engine::RectLayout::PivotOnScreen(entry, screen).y;
    // Both edges count as visible; with markers at 100 and 500, an entry at 500 shows and one at
    // 501 does not.
    const bool visible = bottom <= y && y <= top;
    // Only the child is switched, so the entry itself stays active and can still be measured.
    engine::GameObject* first = entry->GetChild(0);
    if (first->activeSelf() != visible) first->SetActive(visible);
  }
}

}  // namespace game

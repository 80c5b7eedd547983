/*
 * Keeps three things in step: the page shown by MainScroll, the tab that is on, and
 * CurrentTypeMusic. A tab's callback turns the page, and a page change selects the tab, so each
 * direction could set off the other; CurrentTypeMusic stops that loop. Page numbers, positions in
 * HomeScrollers and the Index of a tab are used as the same number.
 */
#include "screens/home_bottom.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/toggle.h"
#include "screens/home_scroller.h"
#include "screens/home_scroller_vertical.h"
#include "screens/home_toggle_type.h"
#include "songs/song_description.h"

namespace game {

namespace {
engine::GameObject* FirstChild(engine::RectTransform* page) {
  if (!page || page->gameObject()->childCount() == 0) return nullptr;
  return page->gameObject()->GetChild(0);
}
}  // namespace

void HomeBottom::Initialize() {
  if (MainScroll) MainScroll->Arrange();
  CurrentTypeMusic = 0;
  for (HomeScroller* scroller : HomeScrollers) scroller->Initialize();
  if (MainScroll) {
    for (int i = 0; i < MainScroll->pageCount(); ++i)
      if (i != CurrentTypeMusic)
        if (engine::GameObject* first = FirstChild(MainScroll->page(i))) first->SetActive(false);
    MainScroll->onPageChanged.AddListener([this](int page) { OnPageChanged(page); });
  }
  for (HomeToggleType* t : HomeToggles) {
    t->Initialize();
    if (!t->Toggle) continue;
    t->Toggle->onValueChanged.AddListener([this, t](bool on) {
      // OnPageChanged sets CurrentTypeMusic before it switches a toggle on, so a callback raised
      // by that finds its Index already current and does not turn the page again.
      if (!on || t->Index == CurrentTypeMusic) return;
      if (MainScroll) MainScroll->GoToPage(t->Index);
      CurrentTypeMusic = t->Index;
    });
  }
}

void HomeBottom::RebuildLists() {
  for (HomeScroller* scroller : HomeScrollers) scroller->Rebuild();
}

void HomeBottom::ShowOwnSong(const std::string& assetID) {
  RebuildLists();
  for (size_t page = 0; page < HomeScrollers.size(); ++page) {
    HomeScroller* scroller = HomeScrollers[page];
    if (scroller->Category != SongCategory::MoreSong) continue;
    if (MainScroll) MainScroll->GoToPage(static_cast<int>(page));
    // Called directly so that the page's content is active and its tab selected before the snap
    // below, whatever GoToPage itself raises.
    OnPageChanged(static_cast<int>(page));
    // An id without a row gives -1: the page still opens, but nothing is snapped.
    if (int row = scroller->IndexOf(assetID); row >= 0 && scroller->Scroller) scroller->Scroller->SnapSlowly(row);
  }
}

// A page reached by swiping shows its content (hidden at start) and selects its tab.
void HomeBottom::OnPageChanged(int page) {
  if (engine::GameObject* first = FirstChild(MainScroll->page(page))) first->SetActive(true);
  CurrentTypeMusic = page;
  for (HomeToggleType* t : HomeToggles)
    if (t->Index == page && t->Toggle && !t->Toggle->isOn()) t->Toggle->SetIsOn(true);
}

}  // namespace game

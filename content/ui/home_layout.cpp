/*
 * Builds the home screen's widget tree from the top down and connects it by storing each made
 * object in the public fields of the component that runs it. BuildHomeScreen makes the top bar,
 * the tabbed lower half and the own-songs overlay in that order, and later siblings draw over
 * earlier ones, so the order of the calls is also the layering. The tab and page builders run in
 * one loop and share the category index, which ties a tab to its song list. Graphics that only
 * decorate have raycastTarget switched off, so that taps reach the button or list they lie on.
 */
#include "content/ui/home_layout.h"
#include "content/ui/banner_place.h"

#include <array>

#include "content/prefabs/song_row_prefab.h"
#include "content/ui/home_style.h"
#include "content/ui/menu_background.h"
#include "content/ui/ui_build.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_position.h"
#include "framework/tween/tween_ui_rotation.h"
#include "screens/home_bottom.h"
#include "screens/home_own_songs.h"
#include "screens/home_scroller.h"
#include "screens/home_scroller_vertical.h"
#include "screens/home_song_info.h"
#include "screens/home_toggle_type.h"
#include "screens/home_top.h"
#include "screens/ui_home.h"

namespace game::content {

namespace st = home_style;
using ui::AddButton;
using ui::AddImage;
using ui::Fill;
using ui::Place;

namespace {

// These strings are tab captions, parts of object names and the Category given to each
// HomeScroller, so changing one changes all three. The layout also counts on there being four:
// BuildTab centres the tabs around index 1.5 and the underline starts at -405.
constexpr std::array<const char*, 4> kCategories = {"ALL", "POP", "EDM", "MORE"};

// A linear fade of a whole subtree between hidden (0) and shown (1).
KivTweenUIAlpha* AddFade(engine::GameObject* go, float duration) {
  go->AddComponent<engine::CanvasGroup>();
  auto* fade = go->AddComponent<KivTweenUIAlpha>();
  fade->Group = KivTweenGroupTween::Other;
  fade->FromValue = 0;
  fade->ToValue = 1;
  fade->Duration = duration;
  fade->EaseForward = fade->EaseReverse = engine::Ease::Linear;
  fade->EnableBeforeForward = true;
  // Called once the fields are set, as for the other tweens built here, so that it sees the final
  // values.
  fade->Reset();
  return fade;
}

// One button of the top bar, named as the screen's field: its icon leads, its caption follows.
engine::Button* TopButton(engine::GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, ui::Icon icon, const char* caption) {
  engine::GameObject* go = Place(name, parent, anchor, position, size);
  engine::Button* button = AddButton(go, st::kButton);
  ui::AddIconTo(Place("Icon", go, {0, 0.5f}, {0, 0.5f}, {18, 0}, {64, 64}), icon)->raycastTarget = false;
  // The insets run left, bottom, right, top. The icon covers 18 to 82, so a left inset of 88 keeps
  // the caption 6 units clear of it.
  engine::TextLabel* label = ui::AddLabel(Fill("Label", go, {88, 4, 10, 4}), caption, st::kSmallSize, st::kText);
  label->wordWrap = true;
  return button;
}

// Fills the bar with three backdrops stacked on each other, each under its own fade, so one map's
// colour can dissolve into another's. The array holds the addresses of the HomeTop fields, which
// lets the loop assign TweenUIMap1 to TweenUIMap3 by index; colours and fields must keep the same
// order.
void BuildBackdrops(HomeTop* top, engine::GameObject* bar) {
  KivTweenUIAlpha** maps[] = {&top->TweenUIMap1, &top->TweenUIMap2, &top->TweenUIMap3};
  const engine::Color colors[] = {st::kMap1, st::kMap2, st::kMap3};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* map = Fill("Map" + std::to_string(i + 1), bar);
    AddImage(map, colors[i])->raycastTarget = false;
    *maps[i] = AddFade(map, 0.6f);
  }
}

void BuildCoins(HomeTop* top, engine::GameObject* bar) {
  engine::GameObject* coin = Place("CoinButton", bar, {0, 1}, {40, -40}, {380, 120});
  top->CoinButton = AddButton(coin, st::kButton);
  // White leaves the sprite's own gold as it was painted; another tint would multiply into it.
  AddImage(Place("CoinIcon", coin, {0, 0.5f}, {16, 0}, {80, 80}), engine::Color::White(), "coin")->raycastTarget = false;
  top->CoinButtonText = ui::AddMaskText(Place("CoinButtonText", coin, {0, 0.5f}, {110, 0}, {250, 90}), 56, st::kGold);
  top->CoinButtonEffect = ui::AddCoinPulse(coin);
}

// The second row sits 144 units below the first: 120 for the button height and a gap of 24. Its
// three buttons are anchored to the left, centre and right of the bar, so a wider screen widens
// the gaps and not the buttons.
void BuildButtons(HomeTop* top, engine::GameObject* bar) {
  top->SettingButton = TopButton(bar, "SettingButton", {1, 1}, {-40, -40}, {300, 120}, ui::Icon::Gear, "SETTINGS");
  top->RewardButton = TopButton(bar, "RewardButton", {0, 1}, {40, -184}, {313, 120}, ui::Icon::Gift, "DAILY REWARD");
  // Has to exist before the notice dot, which takes this button's object as its parent and so
  // moves with it.
  top->AchievementButton =
      TopButton(bar, "AchievementButton", {0.5f, 1}, {0, -184}, {313, 120}, ui::Icon::Trophy, "ACHIEVEMENTS");
  top->SelectButton = TopButton(bar, "SelectButton", {1, 1}, {-40, -184}, {313, 120}, ui::Icon::Character, "CHARACTERS");
  // The notice dot sits on the achievement button's corner.
  top->DotObject = Place("DotObject", top->AchievementButton->gameObject(), {1, 1}, {0.5f, 0.5f}, {-12, -12}, {64, 64});
  engine::Image* dot = AddImage(top->DotObject, st::kAccent);
  dot->raycastTarget = false;
  // Half of the dot's 64 units, which turns the square into a circle.
  dot->cornerRadius = 32;
  top->Notice = ui::AddLabel(Fill("Notice", top->DotObject), "0", st::kSmallSize, st::kText);
}

void BuildNowPlaying(HomeTop* top, engine::GameObject* bar) {
  engine::GameObject* strip = Place("NowPlaying", bar, {0.5f, 0}, {0, 30}, {1000, 110});
  engine::Image* plate = AddImage(strip, st::kPanel);
  plate->raycastTarget = false;
  plate->cornerRadius = 40;
  // The pivot is the disc's middle, so it spins in place. Centred at 65 and 84 wide, it covers 23
  // to 107 and stays clear of the song text placed at 120.
  engine::GameObject* disc = Place("MovingLine", strip, {0, 0.5f}, {0.5f, 0.5f}, {65, 0}, {84, 84});
  ui::AddIconTo(disc, ui::Icon::Disc, st::kAccent)->raycastTarget = false;
  auto* spin = disc->AddComponent<KivTweenUIRotation>();
  spin->Duration = 0.5f;
  // Linear keeps the speed even across the seam between loops; an eased curve would make the disc
  // slow down and speed up on each one.
  spin->EaseForward = engine::Ease::Linear;
  spin->StyleForward = KivTweenStyle::Loop;
  spin->LoopStyleForward = engine::LoopType::Incremental;
  spin->Reset();
  top->MovingLine = spin;
  disc->SetActive(false);  // shown while a preview plays
  top->SongInfo = ui::AddMaskText(Place("SongInfo", strip, {0, 0.5f}, {120, 0}, {860, 80}), st::kBodySize, st::kText);
}

HomeTop* BuildTop(engine::GameObject* screen) {
  engine::GameObject* bar = Place("HomeTop", screen, {0.5f, 1}, {0, 0}, {1080, st::kTopBarHeight});
  auto* rt = bar->rectTransform();
  // Both anchors lie on the top edge and span the full width, so a sizeDelta of 0 in x means as
  // wide as the screen, while its y is the bar's real height. The pivot at the top makes the bar
  // hang down from that edge. This replaces the fixed 1080 width given to Place.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, st::kTopBarHeight};
  auto* top = bar->AddComponent<HomeTop>();
  // The backdrops come first so that the coins, buttons and song strip draw over them.
  BuildBackdrops(top, bar);
  BuildCoins(top, bar);
  BuildButtons(top, bar);
  BuildNowPlaying(top, bar);
  return top;
}

// Makes one tab with two captions in the same spot, dim and bright, each under its own fade so
// that selecting the tab can cross-fade them. The toggle group and the underline tween are shared
// by all the tabs.
HomeToggleType* BuildTab(engine::GameObject* tabs, int index, engine::ToggleGroup* group, KivTweenUIPosition* line) {
  const float width = 1080.0f / kCategories.size();
  // With four categories a tab is 270 wide, so index 0 is centred at -405 and index 3 at 405.
  engine::GameObject* go =
      Place(std::string("Tab ") + kCategories[index], tabs, {0.5f, 0}, {0.5f, 0}, {(index - 1.5f) * width, 0},
            {width, st::kTabBarHeight});
  AddImage(go, st::kClear);  // the whole tab takes the tap
  auto* toggle = go->AddComponent<engine::Toggle>();
  toggle->SetGroup(group);
  auto* tab = go->AddComponent<HomeToggleType>();
  tab->Index = index;
  // The first tab alone is marked to start active, which agrees with the underline's starting
  // place.
  tab->FirstActive = index == 0;
  tab->Toggle = toggle;
  engine::GameObject* off = Fill("NoneSelected", go);
  ui::AddLabel(off, kCategories[index], st::kTabSize, st::kTextDim);
  engine::GameObject* on = Fill("Selected", go);
  ui::AddLabel(on, kCategories[index], st::kTabSize, st::kText);
  tab->NoneSelected = AddFade(off, 0.2f);
  tab->Selected = AddFade(on, 0.2f);
  tab->LineTweenUI = line;
  return tab;
}

// One category page: its backdrop (the first child, hidden while the page is out of view at
// start) and its clipped song list with the focus line one row below the list's top.
HomeScroller* BuildPage(engine::GameObject* pages, const char* category) {
  engine::GameObject* page = Fill(std::string("Page ") + category, pages);
  AddImage(Fill("PageBackdrop", page), ui::MenuVeil())->raycastTarget = false;  // the menu backdrop shows through
  engine::GameObject* list = Fill("SongList", page, {0, 20, 0, 10});
  AddImage(list, st::kClear);  // drags anywhere on the list scroll it
  // Clips the rows to the list's rectangle, so those scrolled out of it do not show over the tabs
  // or the screen's foot.
  list->AddComponent<engine::RectMask>();
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
  scroll->decelerationRate = 0.05f;
  // The focus line sits under a peek of the row before the focused one, so a scrolled list shows
  // there is more above, while the first row at rest leaves only a thin band over it. The content
  // hangs from the line: at rest (y 0) its first row is on it.
  const float focusTop = -(st::kRowHeight * 0.3f + st::kRowSpacing);
  // Here focusTop is -(200 * 0.3 + 14) = -74, so at full scale the lowest 60 units of the previous
  // row show above the focused one, followed by the 14 unit gap. The line has no height: it only
  // gives the content and the focus frame a common origin.
  engine::GameObject* line = Place("FocusLine", list, {0.5f, 1}, {0.5f, 1}, {0, focusTop}, {st::kRowWidth, 0});
  engine::GameObject* content = Place("ScrollContent", line, {0.5f, 1}, {0.5f, 1}, {0, 0}, {st::kRowWidth, 0});
  scroll->content = content->rectTransform();
  // A row-sized frame without a graphic that marks the focused place. It is a sibling of the
  // content, not a child, so it stays still while the rows scroll past.
  engine::GameObject* focus =
      Place("CenterElement", line, {0.5f, 1}, {0.5f, 1}, {0, 0}, {st::kRowWidth, st::kRowHeight});
  auto* motion = list->AddComponent<HomeScrollerVertical>();
  motion->ScrollRect = scroll;
  motion->Spacing = st::kRowSpacing;
  motion->CenterElement = focus->rectTransform();
  // At this scale a row 200 units tall shows as 160.
  motion->ElementMinScale = {0.8f, 0.8f};
  auto* scroller = list->AddComponent<HomeScroller>();
  scroller->Category = category;
  scroller->ScrollContent = content->rectTransform();
  scroller->Scroller = motion;
  // Hands over a name and a builder function; no row is made at this point.
  scroller->RowTemplate = {"Song", &BuildSongRow};
  // Placed on the page and not in the list, so it neither scrolls nor gets clipped with the rows.
  scroller->EmptyNotice = Place("EmptyNotice", page, {0.5f, 0.5f}, {0, 0}, {900, 300});
  ui::AddLabel(scroller->EmptyNotice, "No songs here yet.\nNew songs come with updates.", st::kBodySize, st::kTextDim)
      ->wordWrap = true;
  return scroller;
}

HomeBottom* BuildBottom(engine::GameObject* screen) {
  // The top inset equals the bar's height, so this half begins exactly where the top bar ends.
  engine::GameObject* half = Fill("HomeBottom", screen, {0, 0, 0, st::kTopBarHeight});
  auto* bottom = half->AddComponent<HomeBottom>();
  engine::GameObject* tabs = Place("HomeToggles", half, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, st::kTabBarHeight});
  // Across the whole width on screens wider than the reference; the tabs stay centred.
  tabs->rectTransform()->anchorMin.x = 0;
  tabs->rectTransform()->anchorMax.x = 1;
  tabs->rectTransform()->sizeDelta.x = 0;
  AddImage(tabs, st::kPanel)->raycastTarget = false;
  auto* group = tabs->AddComponent<engine::ToggleGroup>();
  // Starts under the centre of the first tab, 200 of its 270 units wide. All tabs get the tween
  // added below, so one line serves the whole row.
  engine::GameObject* underline = Place("LineTweenUI", tabs, {0.5f, 0}, {0.5f, 0}, {-405, 0}, {200, 10});
  AddImage(underline, st::kAccent)->raycastTarget = false;
  auto* line = underline->AddComponent<KivTweenUIPosition>();
  line->Duration = 0.25f;
  line->EaseForward = engine::Ease::OutCubic;
  line->Reset();

  engine::GameObject* view = Fill("MainScroll", half, {0, 0, 0, st::kTabBarHeight});
  // Hides the pages beside the current one while the view scrolls sideways.
  view->AddComponent<engine::RectMask>();
  auto* pagesScroll = view->AddComponent<engine::ScrollRect>();
  pagesScroll->vertical = false;
  engine::GameObject* pages = Fill("Pages", view);
  pagesScroll->content = pages->rectTransform();
  auto* snap = view->AddComponent<engine::ScrollSnap>();
  snap->scrollRect = pagesScroll;
  bottom->MainScroll = snap;
  // Both lists grow in step, so entry i of HomeToggles, its Index and entry i of HomeScrollers all
  // mean the same category. Skipping one of the pair would shift every later match.
  for (int i = 0; i < static_cast<int>(kCategories.size()); ++i) {
    bottom->HomeScrollers.push_back(BuildPage(pages, kCategories[i]));
    bottom->HomeToggles.push_back(BuildTab(tabs, i, group, line));
  }
  return bottom;
}

// The strip over the lists' foot that follows an import, and the question before a delete.
HomeOwnSongs* BuildOwnSongs(engine::GameObject* screen) {
  // Covers the screen but carries no graphic of its own, so taps outside the strip and the
  // question pass through to the lists.
  engine::GameObject* root = Fill("HomeOwnSongs", screen);
  auto* own = root->AddComponent<HomeOwnSongs>();
  own->Strip = Place("Strip", root, {0.5f, 0}, {0, 40}, {1000, 190});
  own->StripBack = AddImage(own->Strip, st::kPanelSelected);
  own->StripBack->cornerRadius = 32;
  // The same colour the strip is built with, kept so that it can be restored after FailedColor has
  // been shown.
  own->StripColor = st::kPanelSelected;
  own->FailedColor = ui::Colors().danger;
  own->StripTitle = ui::AddLabel(Place("Title", own->Strip, {0, 1}, {0, 1}, {30, -18}, {840, 60}), "", st::kBodySize, st::kText,
                                 engine::TextAlignment::Left);
  own->StripDetail = ui::AddLabel(Place("Detail", own->Strip, {0, 1}, {0, 1}, {30, -80}, {940, 80}), "", st::kSmallSize,
                                  st::kText, engine::TextAlignment::Left);
  own->StripDetail->wordWrap = true;
  engine::GameObject* track = Place("Track", own->Strip, {0.5f, 0}, {0, 18}, {940, 18});
  AddImage(track, st::kTextDark)->raycastTarget = false;
  own->ProgressTrack = track;
  own->ProgressBar = AddImage(Fill("Bar", track), st::kPlay);
  // Progress shows as the share of the image that is drawn, so the bar's rectangle stays as large
  // as its track.
  own->ProgressBar->type = engine::ImageType::Filled;
  own->ProgressBar->fillMethod = engine::FillMethod::Horizontal;
  own->ProgressBar->raycastTarget = false;
  // The clear face gives a 76 unit square to tap, while the icon inside it, inset by 14 on each
  // side, is only 48.
  own->StripClose = AddButton(Place("Close", own->Strip, {1, 1}, {-14, -14}, {76, 76}), st::kClear);
  ui::AddIconTo(Fill("Icon", own->StripClose->gameObject(), {14, 14, 14, 14}), ui::Icon::Close, st::kText)->raycastTarget = false;

  // Made after the strip, so the question and its dark cover also lie over the strip.
  own->ConfirmPanel = Fill("ConfirmDelete", root);
  AddImage(own->ConfirmPanel, engine::Color{0, 0, 0, 0.6f});  // takes every tap behind the question
  engine::GameObject* box = Place("Box", own->ConfirmPanel, {0.5f, 0.5f}, {0, 0}, {920, 560});
  AddImage(box, st::kPanel)->cornerRadius = 40;
  ui::AddLabel(Place("Title", box, {0.5f, 1}, {0.5f, 1}, {0, -40}, {840, 80}), "DELETE SONG?", st::kTitleSize, st::kText);
  own->ConfirmText = ui::AddLabel(Place("Text", box, {0.5f, 1}, {0.5f, 1}, {0, -140}, {820, 200}), "", st::kBodySize, st::kTextDim);
  own->ConfirmText->wordWrap = true;
  // In the 920 wide box KEEP spans 40 to 440 and DELETE 480 to 880, leaving 40 units between them.
  own->ConfirmKeep = AddButton(Place("Keep", box, {0, 0}, {40, 40}, {400, 130}), st::kButton, "KEEP", st::kTitleSize, st::kText);
  own->ConfirmDelete =
      AddButton(Place("Delete", box, {1, 0}, {-40, 40}, {400, 130}), ui::Colors().danger, "DELETE", st::kTitleSize, st::kText);
  return own;
}

}  // namespace

UIHome* BuildHomeScreen(engine::GameObject* parent) {
  engine::GameObject* go = Fill("UIHome", parent);
  auto* home = go->AddComponent<UIHome>();
  home->HomeTop = BuildTop(go);
  home->HomeBottom = BuildBottom(go);
  // Comes after the bottom half so that the strip and the delete question draw over the lists.
  // Both objects must exist before CarryBanner below, which reads their rect transforms; the top
  // bar is not passed, as the banner sits at the other end of the screen.
  home->HomeOwnSongs = BuildOwnSongs(go);
  // The import strip sits at the foot of the lists: it makes room for the banner with them.
  ui::CarryBanner(go, {home->HomeBottom->gameObject(), home->HomeOwnSongs->gameObject()});
  return home;
}

}  // namespace game::content

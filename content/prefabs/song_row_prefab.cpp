#include "content/prefabs/song_row_prefab.h"

#include "content/ui/home_style.h"
#include "content/ui/ui_build.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/tween/tween_ui_rotation.h"
#include "screens/home_song_info.h"

namespace game::content {

namespace st = home_style;
using ui::AddButton;
using ui::AddImage;
using ui::Place;

namespace {

constexpr glm::vec2 kLeft{0, 0.5f}, kRight{1, 0.5f};

// The preview button: a record whose label turns with the music, and the listen / stop captions.
void BuildPreview(HomeSongInfo* row, engine::GameObject* content) {
  engine::GameObject* button = Place("PreviewButton", content, kLeft, {20, 0}, {160, 160});
  row->PreviewButton = AddButton(button, st::kButton);
  // The record stays; its label turns (and only shows) while the preview plays.
  ui::AddIconTo(Place("Record", button, {0.5f, 0.62f}, {0.5f, 0.5f}, {0, 0}, {92, 92}), ui::Icon::Disc, st::kTextDim)->raycastTarget =
      false;
  // Turned about its centre.
  engine::GameObject* disc = Place("Disc", button, {0.5f, 0.62f}, {0.5f, 0.5f}, {0, 0}, {92, 92});
  ui::AddIconTo(disc, ui::Icon::Disc, st::kAccent)->raycastTarget = false;
  auto* spin = disc->AddComponent<KivTweenUIRotation>();
  spin->FromValue = glm::vec3(0);
  spin->ToValue = glm::vec3(0, 0, -90);
  spin->Duration = 0.5f;
  spin->EaseForward = engine::Ease::Linear;
  spin->StyleForward = KivTweenStyle::Loop;
  spin->LoopStyleForward = engine::LoopType::Incremental;
  spin->Reset();
  row->MovingLine = spin;
  row->PlayIcon = Place("PlayIcon", button, {0.5f, 0.17f}, {0, 0}, {150, 48});
  ui::AddLabel(row->PlayIcon, "LISTEN", st::kRowSmallSize, st::kText);
  row->PauseIcon = Place("PauseIcon", button, {0.5f, 0.17f}, {0, 0}, {150, 48});
  ui::AddLabel(row->PauseIcon, "STOP", st::kRowSmallSize, st::kGold);
}

void BuildTitles(HomeSongInfo* row, engine::GameObject* content) {
  row->NoneDemoObject = Place("NoneDemoObject", content, kLeft, {200, 0}, {520, 170});
  row->SongText = ui::AddMaskText(Place("SongText", row->NoneDemoObject, {0, 1}, {0, -8}, {520, 70}), st::kTitleSize, st::kText);
  row->AuthorText = ui::AddMaskText(Place("AuthorText", row->NoneDemoObject, {0, 0}, {0, 20}, {520, 56}), st::kRowSmallSize, st::kTextDim);

  row->DemoObject = Place("DemoObject", content, kLeft, {200, 0}, {535, 170});
  row->SongTextDemo = ui::AddMaskText(Place("SongTextDemo", row->DemoObject, {0, 1}, {0, -8}, {320, 70}), st::kBodySize, st::kText);
  row->AuthorTextDemo = ui::AddMaskText(Place("AuthorTextDemo", row->DemoObject, {0, 0}, {0, 20}, {320, 56}), st::kRowSmallSize, st::kTextDim);
  // The two ways to unlock the full song: its price in coins, or a rewarded video.
  engine::GameObject* coin = Place("BuySongCoinButton", row->DemoObject, {1, 1}, {0, -6}, {200, 76});
  row->BuySongCoinButton = AddButton(coin, st::kGold);
  AddImage(Place("CoinIcon", coin, kLeft, {12, 0}, {46, 46}), engine::Color::White(), "coin")->raycastTarget = false;
  row->CoinText = ui::AddLabel(ui::Fill("CoinText", coin, {64, 0, 8, 0}), "0", st::kBodySize, st::kTextDark);
  engine::GameObject* ad = Place("BuySongAdsButton", row->DemoObject, {1, 0}, {0, 6}, {200, 76});
  row->BuySongAdsButton = AddButton(ad, st::kAd);
  ui::AddIconTo(Place("AdIcon", ad, kLeft, {10, 0}, {52, 52}), ui::Icon::Ad)->raycastTarget = false;
  ui::AddLabel(ui::Fill("Label", ad, {66, 0, 6, 0}), "FREE BY AD", 30, st::kText)->wordWrap = true;
}

void BuildPlay(HomeSongInfo* row, engine::GameObject* content) {
  engine::GameObject* play = Place("PlayButton", content, kRight, {-20, 0}, {220, 120});
  row->PlayButton = AddButton(play, st::kPlay);
  // Only the selected row's play button shows uncovered, so the focus lands on the song's start.
  row->PlayButton->preferredFocus = true;
  // The locked song plays its demo: the button says so.
  row->DemoPlayButton = ui::Fill("DemoPlayButton", play);
  ui::AddIconTo(Place("Icon", row->DemoPlayButton, kLeft, {12, 0}, {56, 56}), ui::Icon::Play)->raycastTarget = false;
  ui::AddLabel(ui::Fill("Label", row->DemoPlayButton, {70, 0, 6, 0}), "PLAY DEMO", st::kRowSmallSize, st::kText)->wordWrap = true;
  row->NoneDemoPlayButton = ui::Fill("NoneDemoPlayButton", play);
  ui::AddIconTo(Place("Icon", row->NoneDemoPlayButton, kLeft, {16, 0}, {60, 60}), ui::Icon::Play)->raycastTarget = false;
  ui::AddLabel(ui::Fill("Label", row->NoneDemoPlayButton, {84, 0, 10, 0}), "PLAY", st::kBodySize + 4, st::kText);
}

void BuildDownload(HomeSongInfo* row, engine::GameObject* content) {
  // In place of the author's line, which it covers while the package comes in; clear of the
  // unlock buttons.
  row->DownloadObject = Place("Download", content, kLeft, {200, -37}, {330, 52});
  engine::Image* track = AddImage(row->DownloadObject, st::kTextDark);
  track->raycastTarget = false;
  track->cornerRadius = 26;
  row->DownloadBar = AddImage(ui::Fill("Bar", row->DownloadObject), st::kPlay);
  row->DownloadBar->type = engine::ImageType::Filled;
  row->DownloadBar->fillMethod = engine::FillMethod::Horizontal;
  row->DownloadBar->raycastTarget = false;
  row->DownloadBar->cornerRadius = 26;
  row->DownloadText = ui::AddLabel(ui::Fill("DownloadText", row->DownloadObject), "DOWNLOADING", st::kRowSmallSize, st::kText);
}

}  // namespace

engine::GameObject* BuildSongRow(engine::GameObject* parent) {
  engine::GameObject* root = Place("Song", parent, {0.5f, 1}, {0, 0}, {st::kRowWidth, st::kRowHeight});
  auto* row = root->AddComponent<HomeSongInfo>();
  // The first child holds everything drawn: the list hides rows far from the focus through it.
  engine::GameObject* content = ui::Fill("Content", root);
  row->NoneSelectedBack = ui::Fill("NoneSelectedBack", content);
  AddImage(row->NoneSelectedBack, st::kPanel)->cornerRadius = 32;
  row->SelectedBack = ui::Fill("SelectedBack", content);
  AddImage(row->SelectedBack, st::kPanelSelected)->cornerRadius = 32;
  BuildPreview(row, content);
  BuildTitles(row, content);
  BuildPlay(row, content);
  BuildDownload(row, content);
  engine::GameObject* select = ui::Fill("SelectButton", content);
  row->SelectButton = AddButton(select, st::kClear);
  row->SelectButton->transition = engine::Selectable::Transition::None;
  // At the end of the title column, which the player's own songs shorten for it (they have no
  // unlock buttons there). Under the select button: a row is chosen before its song is deleted.
  engine::GameObject* remove = Place("DeleteButton", row->NoneDemoObject, kRight, {0, 0}, {170, 76});
  row->DeleteButton = AddButton(remove, st::kButton);
  ui::AddLabel(ui::Fill("Label", remove, {8, 0, 8, 0}), "DELETE", st::kRowSmallSize - 4, st::kDanger);
  return root;
}

}  // namespace game::content

#pragma once
// HomeSongInfo: one row of a song list. It previews the song (the play/stop disc), selects it
// when tapped, starts it (the play button), unlocks its full version with coins or a rewarded
// ad, and shows a progress bar while the song's package downloads.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "framework/core/event_manager.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class KivMaskText;
class KivTweenUIRotation;
class SongInfo;
class UIHome;

class HomeSongInfo : public engine::Behaviour, public engine::ISelectHandler {
 public:
  std::string Category;
  engine::GameObject* SelectedBack = nullptr;
  engine::GameObject* NoneSelectedBack = nullptr;
  engine::GameObject* DemoObject = nullptr;
  engine::GameObject* NoneDemoObject = nullptr;
  engine::GameObject* DemoPlayButton = nullptr;
  engine::GameObject* NoneDemoPlayButton = nullptr;
  engine::Button* PreviewButton = nullptr;
  engine::Button* PlayButton = nullptr;
  engine::Button* SelectButton = nullptr;
  engine::Button* BuySongAdsButton = nullptr;
  engine::Button* BuySongCoinButton = nullptr;
  // Shown on the player's own songs only: asks before deleting the song.
  engine::Button* DeleteButton = nullptr;
  KivMaskText* SongTextDemo = nullptr;
  KivMaskText* AuthorTextDemo = nullptr;
  KivMaskText* SongText = nullptr;
  KivMaskText* AuthorText = nullptr;
  engine::TextLabel* CoinText = nullptr;
  KivTweenUIRotation* MovingLine = nullptr;
  engine::GameObject* PauseIcon = nullptr;
  engine::GameObject* PlayIcon = nullptr;
  // The download display: a bar filled with the package's progress and its percentage.
  engine::GameObject* DownloadObject = nullptr;
  engine::Image* DownloadBar = nullptr;
  engine::TextLabel* DownloadText = nullptr;
  float DelayAudioStop = 0.3f;
  int IndexInScroller = 0;
  bool SelectedInScroller = false;

  void Initialize(std::shared_ptr<SongInfo> songInfo, int indexInScroller, const std::string& nameInHierarchy,
                  const std::string& category);
  void InitText();
  void InitImage();
  void InitEventButton();
  void InitKivEvent();
  void SetSelected(bool selected);
  void SetDiscStatus(bool playSong);

  void OnPreviewButtonClick();
  void OnSelectSongButtonClick();
  void OnPlayButtonClick();
  void OnBuyFullSongWithAds();
  void OnBuyFullSongWithCoin();
  void OnDeleteButtonClick();
  void OnSetUnlockFullSong(const Payload& payload);
  void OnPreviewSongStart(const Payload& payload);
  void OnPreviewSongStop(const Payload& payload);
  void PlayPreviewThisSong();
  // The keyboard or controller focus came to the row: on an unselected row (its select button)
  // it selects it as a tap would, which brings it onto the list's focus line.
  void OnSelect(engine::GameObject& selected) override;

  const std::shared_ptr<SongInfo>& songInfo() const { return _songInfo; }

 private:
  bool IsUnlocked() const;
  bool CanClick();
  // Whether the selected song is this row's.
  bool IsSameSong() const;
  // Drops the pending preview starts and music actions.
  static void CancelPendingMusic();
  void StartPreviewAfterDelay();
  void AddLoadHandlers();
  void ShowDownload(bool visible, float progress);

  std::shared_ptr<SongInfo> _songInfo;
  UIHome* _home = nullptr;
};

}  // namespace game

#pragma once
// SongEndgame: the end-game screen's card of the song just played: its name and author, a play
// button that replays it, and, while the song is locked, its unlock options (coins or a rewarded
// ad). Unlocking turns the card into the full song's card at once.
#include <memory>

#include "engine/core/game_object.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace game {

class KivMaskText;
class SongInfo;

class SongEndgame : public engine::Behaviour {
 public:
  engine::GameObject* DemoObject = nullptr;
  engine::GameObject* NoneDemoObject = nullptr;
  engine::GameObject* DemoPlayButton = nullptr;
  engine::GameObject* NoneDemoPlayButton = nullptr;
  engine::Button* PlayButton = nullptr;
  engine::Button* BuySongAdsButton = nullptr;
  engine::Button* BuySongCoinButton = nullptr;
  KivMaskText* SongTextDemo = nullptr;
  KivMaskText* AuthorTextDemo = nullptr;
  KivMaskText* SongText = nullptr;
  KivMaskText* AuthorText = nullptr;
  engine::TextLabel* CoinText = nullptr;

  void Initialize(std::shared_ptr<SongInfo> song);
  void InitText();
  void InitImage();
  void InitEventButton();
  void InitKivEvent();

  void OnPlayButtonClick();
  void OnBuyFullSongWithAds();
  void OnBuyFullSongWithCoin();
  void OnSetUnlockFullSong(const Payload& payload);

 protected:
  void OnDestroy() override;

 private:
  bool Unlocked() const;
  // The click gate of the screen the card is on.
  bool CanClick();

  std::shared_ptr<SongInfo> _songInfo;
};

}  // namespace game

#pragma once
// HomeOwnSongs: the player's own songs on the home screen — the progress of an import (a file
// dropped on the window) in a strip over the song lists, then what came of it: the new song
// opened in the MORE list, or the reason it could not be imported. It also asks before one of
// those songs is deleted.
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "framework/core/event_manager.h"
#include "screens/ui_home.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class SongInfo;

class HomeOwnSongs : public UIHomeChild {
 public:
  // The strip: a bar filled with the import's progress, a title and a detail line.
  engine::GameObject* Strip = nullptr;
  engine::Image* StripBack = nullptr;
  engine::GameObject* ProgressTrack = nullptr;  // holds the bar
  engine::Image* ProgressBar = nullptr;
  engine::TextLabel* StripTitle = nullptr;
  engine::TextLabel* StripDetail = nullptr;
  engine::Button* StripClose = nullptr;
  // The delete confirmation.
  engine::GameObject* ConfirmPanel = nullptr;
  engine::TextLabel* ConfirmText = nullptr;
  engine::Button* ConfirmDelete = nullptr;
  engine::Button* ConfirmKeep = nullptr;
  engine::Color StripColor{0.2f, 0.2f, 0.3f};
  engine::Color FailedColor{0.55f, 0.15f, 0.2f};
  float NoticeSeconds = 6;

  void Initialize();
  void Update() override;
  unsigned Phases() const override { return engine::kPhaseUpdate; }

  // Shows the confirmation for one of the player's own songs.
  void AskDelete(const std::shared_ptr<SongInfo>& song);
  const std::string& pendingDelete() const { return _pendingDelete; }

  void OnSongImported(const Payload& payload);
  void OnSongImportFailed(const Payload& payload);
  void OnSongRemoved(const Payload& payload);

 private:
  void ShowNotice(const std::string& title, const std::string& detail, bool failed);
  void OnConfirmDelete();
  void CloseConfirm();

  float _noticeLeft = 0;
  std::string _pendingDelete;
};

}  // namespace game

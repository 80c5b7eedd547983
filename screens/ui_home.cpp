/*
 * Runs the menu screen: passes initialization on to its three parts, shows and hides the top bar
 * along with itself, and asks for the selected song's music on every showing. When the demo is not
 * ready, playback waits for the song's load to finish, and the progress goes out as
 * Audio_PreviewSongLoading events.
 */
#include "screens/ui_home.h"

#include "engine/core/game_object.h"
#include "flow/audio_bgm_controller.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "screens/home_bottom.h"
#include "screens/home_own_songs.h"
#include "screens/home_top.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

void UIHome::Initialize() {
  KivBaseUI::Initialize();
  if (HomeTop) HomeTop->Initialize();
  if (HomeBottom) HomeBottom->Initialize();
  if (HomeOwnSongs) HomeOwnSongs->Initialize();
}

void UIHome::ShowOther() {
  if (HomeTop) HomeTop->Show();
  PlayCurrentSong();
}

void UIHome::HideOther() {
  if (HomeTop) HomeTop->Hide();
}

void UIHome::PlayCurrentSong() {
  // The menu stays silent while FirstPlay is set; a missing preference counts as not set.
  if ((GamePreferences::FirstPlay && GamePreferences::FirstPlay->GetValue()) ||
      AudioBGMController::IsPlayingBGMSong(""))
    return;
  const std::shared_ptr<SongInfo> song = SongController::PlayingSong;
  if (!song) return;
  const auto playAndSetMap = [] {
    AudioBGMController::PlayBGMSong();
    GamePreferences::SetMap();
  };
  if (song->IsDemoPlayable()) return playAndSetMap();
  song->OnTotalStart += [] { KivEventManager::EmitEvent(KivEventID::Audio_PreviewSongLoading); };
  song->OnTotalProcess += [](float p) { KivEventManager::EmitEvent(KivEventID::Audio_PreviewSongLoading, Payload(p)); };
  // On failure the song is switched back before playAndSetMap runs, so the order of these two
  // calls matters.
  song->OnTotalFinish += [playAndSetMap](bool success) {
    if (!success) SongController::BackPreviousSong();
    playAndSetMap();
  };
  song->LoadDemo();
}

UIHome* UIHomeChild::Controller() {
  // A failed lookup leaves the field null, so the next call searches again.
  if (!_controller) _controller = gameObject()->GetComponentInParent<UIHome>();
  return _controller;
}

}  // namespace game

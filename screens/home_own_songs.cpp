/*
 * Drives one strip that serves two purposes, and a delete confirmation beside it. Update polls
 * OwnSongs each frame and, while an import is busy, rewrites the strip with its progress;
 * otherwise the strip stays only as long as _noticeLeft is above zero. The song events fill it
 * with a result through ShowNotice and refresh the lists through HomeBottom. A deletion passes
 * from AskDelete, which stores the song's id, to OnConfirmDelete, which consumes it.
 */
#include "screens/home_own_songs.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "flow/own_songs.h"
#include "framework/core/event_id.h"
#include "screens/home_bottom.h"
#include "songs/song_info.h"
#include "songs/song_list.h"

namespace game {

namespace {

std::string Upper(std::string s) {
  // std::toupper is defined only for unsigned char values and EOF, so a negative char from a
  // non-ASCII file name must be converted first.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

void SetActive(engine::GameObject* go, bool active) {
  // Update asks for the same state frame after frame; the comparison lets only real changes
  // through.
  if (go && go->activeSelf() != active) go->SetActive(active);
}

}  // namespace

void HomeOwnSongs::Initialize() {
  SetActive(Strip, false);
  SetActive(ConfirmPanel, false);
  // Closing only ends the notice's time; the next Update hides the strip.
  if (StripClose) StripClose->onClick.AddListener([this] { _noticeLeft = 0; });
  if (ConfirmDelete) ConfirmDelete->onClick.AddListener([this] { OnConfirmDelete(); });
  if (ConfirmKeep) ConfirmKeep->onClick.AddListener([this] { CloseConfirm(); });
  KivEventManager::StartListening(KivEventID::Song_Imported, this, &HomeOwnSongs::OnSongImported);
  KivEventManager::StartListening(KivEventID::Song_ImportFailed, this, &HomeOwnSongs::OnSongImportFailed);
  KivEventManager::StartListening(KivEventID::Song_Removed, this, &HomeOwnSongs::OnSongRemoved);
}

void HomeOwnSongs::Update() {
  OwnSongs::Poll();
  const OwnSongs::Status status = OwnSongs::Current();
  if (status.busy) {
    // A running import takes the strip over, and an older notice does not come back after it.
    _noticeLeft = 0;
    SetActive(Strip, true);
    SetActive(StripClose ? StripClose->gameObject() : nullptr, false);
    if (StripBack) StripBack->color = StripColor;
    if (StripTitle) StripTitle->text = "IMPORTING " + Upper(status.file);
    // Rounded to the nearest whole number: a progress of 0.376 shows as 38%.
    const int percent = static_cast<int>(std::lround(std::clamp(status.progress, 0.0f, 1.0f) * 100));
    std::string detail = Upper(status.stage) + " " + std::to_string(percent) + "%";
    if (status.queued > 0) detail += "  ·  " + std::to_string(status.queued) + " MORE WAITING";
    if (StripDetail) StripDetail->text = detail;
    SetActive(ProgressTrack, true);
    if (ProgressBar) ProgressBar->fillAmount = status.progress;
    return;
  }
  if (_noticeLeft > 0) {
    // Unscaled time lets the notice run out even while game time is slowed or stopped. The frame
    // that brings it to zero or below falls through and hides the strip.
    _noticeLeft -= engine::Time::unscaledDeltaTime();
    if (_noticeLeft > 0) return;
  }
  SetActive(Strip, false);
}

void HomeOwnSongs::ShowNotice(const std::string& title, const std::string& detail, bool failed) {
  SetActive(Strip, true);
  SetActive(StripClose ? StripClose->gameObject() : nullptr, true);
  if (StripTitle) StripTitle->text = title;
  if (StripDetail) StripDetail->text = detail;
  SetActive(ProgressTrack, false);
  if (StripBack) StripBack->color = failed ? FailedColor : StripColor;
  _noticeLeft = NoticeSeconds;
}

void HomeOwnSongs::OnSongImported(const Payload& payload) {
  const std::string id = PayloadAs<std::string>(payload);
  auto song = SongList::GetSong(id);
  ShowNotice("ADDED TO MORE", song ? song->SongName + " - " + song->Author : id, false);
  if (Controller() && Controller()->HomeBottom) Controller()->HomeBottom->ShowOwnSong(id);
}

void HomeOwnSongs::OnSongImportFailed(const Payload& payload) {
  ShowNotice("COULD NOT IMPORT", PayloadAs<std::string>(payload), true);
}

void HomeOwnSongs::OnSongRemoved(const Payload&) {
  if (!Controller()) return;
  if (Controller()->HomeBottom) Controller()->HomeBottom->RebuildLists();
  // The deleted song may have been the one the menu played: the home plays the one chosen now.
  Controller()->PlayCurrentSong();
}

void HomeOwnSongs::AskDelete(const std::shared_ptr<SongInfo>& song) {
  if (!song || !song->IsImported) return;
  _pendingDelete = song->AssetID;
  if (ConfirmText) ConfirmText->text = "Delete \"" + song->SongName + "\" from your songs? Its packages leave this device.";
  SetActive(ConfirmPanel, true);
}

void HomeOwnSongs::OnConfirmDelete() {
  // Copied first, because CloseConfirm clears _pendingDelete.
  const std::string id = _pendingDelete;
  CloseConfirm();
  if (!id.empty() && !OwnSongs::Remove(id)) ShowNotice("COULD NOT DELETE", id, true);
}

void HomeOwnSongs::CloseConfirm() {
  _pendingDelete.clear();
  SetActive(ConfirmPanel, false);
}

}  // namespace game

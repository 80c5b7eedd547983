/*
 * Keeps two song ids in preferences and, beside each, the song it was resolved to. SetPlayingSong
 * selects a song; afterwards SetPreviousSong makes it the fallback, or BackPreviousSong returns to
 * the old one. Each method that reads or writes the ids first creates the preferences if needed,
 * so none depends on LoadInAwake having run.
 */
#include "songs/song_controller.h"

#include <algorithm>
#include <cctype>

#include "songs/game_preference_config.h"
#include "songs/song_list.h"

namespace game {

namespace {
std::string ConfiguredFirstSong() {
  const GamePreferenceConfig* config = GamePreferenceConfig::Instance();
  return config ? config->PlayingSongID : "";
}

std::string Upper(std::string s) {
  // toupper is undefined for negative values, hence the unsigned char; it works on single bytes,
  // not on multi-byte letters.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
}  // namespace

void SongController::LoadInAwake() {
  CreateKivPref();
  CheckSong();
}

void SongController::CreateKivPref() {
  const std::string first = ConfiguredFirstSong();
  PlayingSongID = std::make_unique<KivStringPref>("GamePref_PlayingSongID", first, false);
  PreviousSongID = std::make_unique<KivStringPref>("GamePref_PreviousSongID", first, false);
}

void SongController::CheckSong() {
  if (!PlayingSongID) CreateKivPref();
  // Only a null song is looked up, so repeated calls keep the current selection and retry a lookup
  // that found nothing.
  if (!PreviousSong) PreviousSong = SongList::GetSong(PreviousSongID->GetValue());
  if (!PlayingSong) PlayingSong = SongList::GetSong(PlayingSongID->GetValue());
}

void SongController::SetPlayingSong(const std::string& assetID) {
  if (!PlayingSongID) CreateKivPref();
  PlayingSongID->SetValue(assetID);
  PlayingSong = SongList::GetSong(assetID);
  // Must follow the assignment above: the release spares only the songs that PlayingSong and
  // PreviousSong point at.
  SongList::ReleaseUnusedSongs();
}

void SongController::SetPreviousSong() {
  if (!PlayingSongID) CreateKivPref();
  PreviousSongID->SetValue(PlayingSongID->GetValue());
  PreviousSong = PlayingSong;
  SongList::ReleaseUnusedSongs();
}

void SongController::BackPreviousSong() {
  if (!PlayingSongID) CreateKivPref();
  PlayingSongID->SetValue(PreviousSongID->GetValue());
  // Nothing is released here; what the failed song had loaded stays until a later
  // ReleaseUnusedSongs.
  PlayingSong = PreviousSong;
}

void SongController::SetDefaultSong() {
  if (!PlayingSongID) CreateKivPref();
  const std::string first = ConfiguredFirstSong();
  PlayingSongID->SetValue(first);
  PreviousSongID->SetValue(first);
  // The songs are looked up again: keeping a selected song that failed would defeat the fallback.
  PlayingSong.reset();
  PreviousSong.reset();
  CheckSong();
}

std::string SongController::GetNameSong() { return GetNameSong(PlayingSongID ? PlayingSongID->GetValue() : ""); }

std::string SongController::GetNameSong(std::string_view assetID) { return Upper(SongList::GetSongName(assetID)); }

}  // namespace game

#pragma once
// KivEventID: every event name the game emits or listens to. Each constant's value is its name;
// per-item events append an id to a constant ("Song_UnlockSong" + the song's AssetID).
#include <string_view>

namespace game::KivEventID {

inline constexpr std::string_view FirstPlay = "FirstPlay";
inline constexpr std::string_view PlayerRenderID = "PlayerRenderID";
inline constexpr std::string_view CoinPlayer = "CoinPlayer";
inline constexpr std::string_view MapType = "MapType";
inline constexpr std::string_view ReducedMotion = "ReducedMotion";
inline constexpr std::string_view Audio_BGSound = "Audio_BGSound";
inline constexpr std::string_view Audio_UXSound = "Audio_UXSound";
inline constexpr std::string_view Audio_Vibration = "Audio_Vibration";
inline constexpr std::string_view Audio_PreviewSongStart = "Audio_PreviewSongStart";
inline constexpr std::string_view Audio_PreviewSongLoading = "Audio_PreviewSongLoading";
inline constexpr std::string_view Audio_PreviewSongStop = "Audio_PreviewSongStop";
inline constexpr std::string_view Song_UnlockSong = "Song_UnlockSong";
inline constexpr std::string_view Song_Imported = "Song_Imported";
inline constexpr std::string_view Song_ImportFailed = "Song_ImportFailed";
inline constexpr std::string_view Song_Removed = "Song_Removed";
inline constexpr std::string_view SelectPlayer_PickerClick = "SelectPlayer_PickerClick";
inline constexpr std::string_view Gameplay_StartGameplayUI = "Gameplay_StartGameplayUI";
inline constexpr std::string_view Gameplay_TimerGameplayUI = "Gameplay_TimerGameplayUI";
inline constexpr std::string_view Gameplay_UpdateScoreUI = "Gameplay_UpdateScoreUI";
inline constexpr std::string_view Gameplay_ReviveUI = "Gameplay_ReviveUI";
inline constexpr std::string_view Gameplay_FinishUI = "Gameplay_FinishUI";
inline constexpr std::string_view Gameplay_BackToHome = "Gameplay_BackToHome";
inline constexpr std::string_view Gameplay_Die = "Gameplay_Die";
inline constexpr std::string_view Gameplay_End = "Gameplay_End";
// Pausing a run: a request (the display's back button, the back or pause key), the panel's cue, the
// resume countdown (seconds left, -1 when play goes on) and the resume request.
inline constexpr std::string_view Gameplay_Pause = "Gameplay_Pause";
inline constexpr std::string_view Gameplay_PauseUI = "Gameplay_PauseUI";
inline constexpr std::string_view Gameplay_ResumeTimerUI = "Gameplay_ResumeTimerUI";
inline constexpr std::string_view Gameplay_Resume = "Gameplay_Resume";
inline constexpr std::string_view Achievement_Update = "Achievement_Update";
inline constexpr std::string_view UI_BackgroundChange = "UI_BackgroundChange";
inline constexpr std::string_view UI_BackgroundActive = "UI_BackgroundActive";
inline constexpr std::string_view UI_BackgroundParticleActive = "UI_BackgroundParticleActive";
inline constexpr std::string_view CoinPlayerNotEnough = "CoinPlayerNotEnough";

}  // namespace game::KivEventID

#pragma once
// UICalibration: the timing calibration screen, opened from the settings. The player taps along
// with a synthesised click track (or, without sound, with a flashing tile) for up to kTaps beats;
// the median of their taps' distances from the clicks, outliers dropped, becomes the audio
// offset. Taps all over the place, or an offset beyond the limit, change nothing and say why. The
// offset can also be nudged by 1 or 10 ms, or put back to this device's default.
#include <memory>
#include <string>

#include "framework/audio/click_track.h"
#include "framework/audio/tap_calibration.h"
#include "framework/ui/base_ui.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class TextLabel;
struct PointerEventData;
}  // namespace engine

namespace game {

class UICalibration : public KivBaseUI {
 public:
  static constexpr int kTaps = 16;
  // How long the tile stays lit after a click (or, with sound, after a tap).
  static constexpr double kFlashSeconds = 0.12;

  engine::Button* BackButton = nullptr;
  engine::Button* ListenButton = nullptr;  // taps along with the clicks
  engine::Button* WatchButton = nullptr;   // taps along with the flashing tile, no sound
  engine::Image* TapPad = nullptr;         // takes the taps; Space taps too
  engine::Image* Flash = nullptr;          // lit on the beat (watching) or on a tap (listening)
  engine::TextLabel* OffsetText = nullptr;
  engine::TextLabel* CountText = nullptr;
  engine::TextLabel* MessageText = nullptr;
  engine::Button* MinusTenButton = nullptr;
  engine::Button* MinusOneButton = nullptr;
  engine::Button* PlusOneButton = nullptr;
  engine::Button* PlusTenButton = nullptr;
  engine::Button* ResetButton = nullptr;
  engine::AudioSource* ClickSource = nullptr;
  ClickTrack Track;

  void Initialize() override;
  void ShowOther() override;
  void HideOther() override;

  void OnListenButtonClick() { Begin(false); }
  void OnWatchButtonClick() { Begin(true); }
  void OnBackButtonClick();
  // Moves the offset by ms; one that would pass the limit is refused with a message.
  void Nudge(float ms);
  void OnResetButtonClick();
  // A tap on the pad at t, on the input clock (a touch's or a press's timestamp).
  void Tap(double inputTime);

  bool IsRunning() const { return _session != nullptr; }
  // The last finished attempt's verdict.
  const TapCalibration::Result& LastResult() const { return _result; }

 protected:
  void Update() override;
  unsigned Phases() const override { return engine::kPhaseUpdate; }

 private:
  void Begin(bool visualOnly);
  void Finish();
  void Stop();
  void ShowOffset();
  void Say(const std::string& message);
  void OnPadDown(engine::PointerEventData& data);
  // The click track's clock (its heard position, offset applied) at t on the input clock.
  double TrackTime(double inputTime) const;

  std::shared_ptr<engine::AudioClip> _clip;
  std::unique_ptr<TapCalibration> _session;
  TapCalibration::Result _result;
  bool _visualOnly = false;
  float _offsetAtStart = 0;
  double _lastTapTrackTime = -1;
  bool _menuMusicWasOn = false;
};

}  // namespace game

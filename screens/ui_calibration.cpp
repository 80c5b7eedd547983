/*
 * Runs a tapping session against a playing click track and turns the taps into the audio offset.
 * Begin starts the source and a fresh TapCalibration; taps from the pad and the Space key meet in
 * Tap, which places them on the track's clock. Enough taps, or Update seeing the track run past
 * its last click, lead to Finish, which evaluates them and stores an accepted offset. A non-null
 * _session means a run is in progress, and Stop ends it without storing anything.
 */
#include "screens/ui_calibration.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "framework/ui/base_ui_controller.h"
#include "songs/audio_offset.h"

namespace game {

namespace {

std::string Milliseconds(double ms) {
  char text[32];
  // The sign is always printed and the value is rounded to whole milliseconds: 12.4 gives "+12
  // ms".
  std::snprintf(text, sizeof text, "%+.0f ms", ms);
  return text;
}

void OnClick(engine::Button* button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

}  // namespace

void UICalibration::Initialize() {
  KivBaseUI::Initialize();
  OnClick(BackButton, [this] { OnBackButtonClick(); });
  OnClick(ListenButton, [this] {
    if (CanClick()) OnListenButtonClick();
  });
  OnClick(WatchButton, [this] {
    if (CanClick()) OnWatchButtonClick();
  });
  // The nudges take quick repeated taps: no click gate.
  OnClick(MinusTenButton, [this] { Nudge(-10); });
  OnClick(MinusOneButton, [this] { Nudge(-1); });
  OnClick(PlusOneButton, [this] { Nudge(1); });
  OnClick(PlusTenButton, [this] { Nudge(10); });
  OnClick(ResetButton, [this] {
    if (CanClick()) OnResetButtonClick();
  });
  // Taps are taken on pointer down, because a button's click comes on release, too late to time a
  // beat.
  if (TapPad) {
    auto* trigger = TapPad->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->EntryFor(engine::EventTriggerType::PointerDown)
        .callback.AddListener([this](engine::PointerEventData& data) { OnPadDown(data); });
  }
}

void UICalibration::ShowOther() {
  Stop();
  ShowOffset();
  if (CountText) CountText->text = "";
  Say("Tap the pad (or Space) on every click. No sound? Watch the light instead.");
}

void UICalibration::HideOther() {
  Stop();
  // The menu music is restarted only if Begin was what stopped it.
  if (_menuMusicWasOn) AudioBGMController::PlayBGMSong();
  _menuMusicWasOn = false;
}

void UICalibration::OnBackButtonClick() {
  if (!CanClick()) return;
  AudioUXController::PlaySound(AudioUXController::Click);
  KivBaseUIController::PopScreen();
}

void UICalibration::Begin(bool visualOnly) {
  Stop();
  // Rendered on the first run and reused later, so Track must keep its values from then on.
  if (!_clip) _clip = Track.Render();
  _visualOnly = visualOnly;
  _offsetAtStart = AudioOffset::CurrentMs();
  _session = std::make_unique<TapCalibration>(Track.first, Track.Interval(), Track.clicks);
  _lastTapTrackTime = -1;
  // The clicks must be heard alone; the menu music comes back when the screen closes.
  if (!_menuMusicWasOn && AudioBGMController::IsPlayingBGMSong("")) {
    // Stays set across repeated runs, so starting again does not forget that the music was
    // playing.
    _menuMusicWasOn = true;
    AudioBGMController::StopBGMSong();
  }
  if (ClickSource) {
    ClickSource->SetClip(_clip);
    // Watching, the track still runs (silently): its clock times the light and the taps alike.
    ClickSource->SetVolume(visualOnly ? 0.0f : 1.0f);
    ClickSource->Play();
  }
  if (CountText) CountText->text = "0 / " + std::to_string(kTaps);
  Say(visualOnly ? "Tap on every flash of the light." : "Tap on every click.");
}

void UICalibration::Stop() {
  _session.reset();
  if (ClickSource) ClickSource->Stop();
  if (Flash) Flash->color.a = 0;
}

double UICalibration::TrackTime(double inputTime) const {
  const double now = ClickSource ? ClickSource->timeAsDouble() : 0;
  return now - (engine::Time::realtimeAsDouble() - inputTime);
}

void UICalibration::OnPadDown(engine::PointerEventData& data) {
  // The present moment is the fallback when no touch that just began matches the pointer, or when
  // the pointer is neither a touch nor the left mouse button.
  double at = engine::Time::realtimeAsDouble();
  if (data.pointerId >= 0) {
    for (const engine::Touch& t : engine::Input::touches())
      if (t.fingerId == data.pointerId && t.phase == engine::TouchPhase::Began) at = t.timestamp;
  } else if (data.pointerId == -1) {
    at = engine::Input::GetMouseButtonDownTime(0);
  }
  Tap(at);
}

void UICalibration::Tap(double inputTime) {
  if (!_session) return;
  const double t = TrackTime(inputTime);
  _lastTapTrackTime = t;
  if (_session->AddTap(t) && CountText)
    CountText->text = std::to_string(_session->taps()) + " / " + std::to_string(kTaps);
  if (_session->taps() >= kTaps) Finish();
}

void UICalibration::Update() {
  if (!_session) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) Tap(engine::Input::GetKeyDownTime(engine::KeyCode::Space));
  // The Space tap may have been the last one needed, in which case Finish has already cleared
  // _session.
  if (!_session) return;
  const double now = ClickSource ? ClickSource->timeAsDouble() : 0;
  if (Flash) {
    // Watching, the light is the beat; listening, it answers the player's taps.
    double since = now - _lastTapTrackTime;
    if (_visualOnly) {
      // k is the latest click's index. With clicks every 0.5 s from 1.0 s, a position of 2.1 s
      // gives k = 2, 0.1 s after that click, so the light is on; at 2.2 s it is off. Outside the
      // clicks, 1.0 exceeds kFlashSeconds and keeps it dark.
      const double k = std::floor((now - Track.first) / Track.Interval());
      since = k >= 0 && k < Track.clicks ? now - Track.ClickTime(static_cast<int>(k)) : 1.0;
    }
    Flash->color.a = since >= 0 && since < kFlashSeconds ? 1.0f : 0.0f;
  }
  // Waiting half an interval past the last click leaves room for a late tap on it.
  if (now > Track.ClickTime(Track.clicks - 1) + Track.Interval() / 2) Finish();
}

void UICalibration::Finish() {
  if (!_session) return;
  // Must come before Stop, which destroys the session. The offset passed is the one in force when
  // the run began.
  _result = _session->Evaluate(_offsetAtStart, AudioOffset::kLimitMs);
  Stop();
  if (!_result.accepted) {
    Say(_result.reason);
    return;
  }
  AudioOffset::Set(static_cast<float>(_result.offsetMs));
  ShowOffset();
  char text[160];
  std::snprintf(text, sizeof text, "Offset set to %s: %d taps, spread %.0f ms.",
                Milliseconds(AudioOffset::CurrentMs()).c_str(), _result.kept, _result.spreadMs);
  Say(text);
}

void UICalibration::Nudge(float ms) {
  // A step past the limit is dropped whole, not clamped: from +295, a nudge of +10 leaves +295.
  const float next = AudioOffset::CurrentMs() + ms;
  if (!AudioOffset::IsWithinLimits(next)) {
    Say("Offsets stop at 300 ms either way.");
    return;
  }
  AudioOffset::Set(next);
  ShowOffset();
  // Clears any earlier refusal or result, which no longer describes the offset shown.
  Say("");
}

void UICalibration::OnResetButtonClick() {
  AudioOffset::ResetToDeviceDefault();
  ShowOffset();
  Say("Back to this device's default: " + Milliseconds(AudioOffset::CurrentMs()) + ".");
}

void UICalibration::ShowOffset() {
  if (OffsetText) OffsetText->text = Milliseconds(AudioOffset::CurrentMs());
}

void UICalibration::Say(const std::string& message) {
  if (MessageText) MessageText->text = message;
}

}  // namespace game

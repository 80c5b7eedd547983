/*
 * Chooses the audio offset and passes it to the audio clock. CurrentMs prefers a valid stored
 * value, and DeviceDefaultMs falls back from the latency table to the setting to 0, with the same
 * limit check on each source. Set and ResetToDeviceDefault change the store before the clock.
 */
#include "songs/audio_offset.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/settings.h"
#include "engine/prefs/preference_store.h"
#include "framework/latency/latency_data.h"

namespace game::AudioOffset {

namespace {

// The setting stays what was configured (it is the default's last resort); the clock is told.
void ApplyToClock(float ms) {
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetUserOffsetMs(ms);
}

}  // namespace

bool IsWithinLimits(float ms) { return std::isfinite(ms) && std::abs(ms) <= kLimitMs; }

float DeviceDefaultMs() {
  const float table = KivLatencyData::GetLatency();
  // The table value is scaled by 1000 to milliseconds: 0.12 becomes 120, while 0.35 gives 350,
  // exceeds the limit and falls through to the setting.
  if (table >= 0 && IsWithinLimits(table * 1000)) return table * 1000;
  const float setting = static_cast<float>(engine::Settings::Number("audioOffsetMs").value_or(0.0));
  return IsWithinLimits(setting) ? setting : 0.0f;
}

float CurrentMs() {
  if (engine::PreferenceStore::HasKey(kPrefKey)) {
    // NAN as the fallback fails the limit check, so it can never be returned as an offset.
    const float stored = engine::PreferenceStore::GetFloat(kPrefKey, NAN);
    if (IsWithinLimits(stored)) return stored;
  }
  return DeviceDefaultMs();
}

bool Set(float ms) {
  if (!IsWithinLimits(ms)) return false;
  // A failed write leaves the clock untouched, so it does not run on a value that was not stored.
  if (!engine::PreferenceStore::SetFloat(kPrefKey, ms)) return false;
  ApplyToClock(ms);
  return true;
}

void ResetToDeviceDefault() {
  engine::PreferenceStore::DeleteKey(kPrefKey);
  ApplyToClock(DeviceDefaultMs());
}

void Apply() { ApplyToClock(CurrentMs()); }

}  // namespace game::AudioOffset

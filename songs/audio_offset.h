#pragma once
// AudioOffset: the player's audio offset in milliseconds, the "audioOffsetMs" the audio clock
// applies: how much later than the device reports the player hears (or sees) the beat. A positive
// offset makes the level clock lag the device by that much, for drawing and judgement alike.
// It is kept in the preference "GamePref_AudioOffsetMs"; until the player sets one, the device
// default holds: this phone's value in the latency table, else the "audioOffsetMs" setting.
#include <optional>

namespace game::AudioOffset {

// Offsets beyond this either way are refused: no output is that late, and a calibration that
// says so was not tapped to the beat.
inline constexpr float kLimitMs = 300;
inline constexpr const char* kPrefKey = "GamePref_AudioOffsetMs";

// The latency table's value for this device, else the setting, else 0.
float DeviceDefaultMs();
// What the player set, else the device default.
float CurrentMs();
bool IsWithinLimits(float ms);
// Stores ms and applies it to the audio clock at once; refuses values that are not finite or
// beyond ±kLimitMs, changing nothing.
bool Set(float ms);
// Forgets the player's value: the device default applies again.
void ResetToDeviceDefault();
// At launch: applies CurrentMs to the audio clock.
void Apply();

}  // namespace game::AudioOffset

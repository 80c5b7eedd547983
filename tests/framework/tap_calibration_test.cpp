/*
 * Checks the calibration that turns taps on a click track into an audio offset, and the rendering
 * of the track itself. AddTap takes times in seconds and matches them to clicks; Evaluate then
 * takes the current offset and the limit in milliseconds, and either accepts a new offset built on
 * the median or refuses with a reason. The last test looks at the samples around each rendered
 * click.
 */
#include "framework/audio/tap_calibration.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "framework/audio/click_track.h"

using game::ClickTrack;
using game::TapCalibration;

namespace {

// Click k falls at 1.0 + 0.75 * k seconds, so the last, k = 19, is at 15.25.
constexpr double kFirst = 1.0, kInterval = 0.75;
constexpr int kClicks = 20;

// Taps on clicks 0..offsets.size()-1, each the given number of ms after its click.
TapCalibration Tapped(const std::vector<double>& offsets) {
  TapCalibration c(kFirst, kInterval, kClicks);
  // Offsets have to stay under 375 ms, half the interval, or a tap would count for a neighbouring
  // click.
  for (size_t k = 0; k < offsets.size(); ++k) c.AddTap(kFirst + kInterval * static_cast<double>(k) + offsets[k] / 1000);
  return c;
}

}  // namespace

TEST(TapCalibration, TheMedianOfSteadyTapsIsTheOffsetAndSlipsAreDropped) {
  // A hand's unevenness around 37 ms, and two slips late on the same side: a mean would follow
  // them to 65 ms, and a median of all the taps to 37.5.
  std::vector<double> taps;
  for (double d : {-8, -5, -3, -2, -1, 0, 0, 0, 0, 1, 2, 3, 5, 8}) taps.push_back(37 + d);
  // Both slips are under 375 ms, so AddTap takes them and it is left to Evaluate to drop them.
  taps.insert(taps.begin() + 3, 290);
  taps.insert(taps.begin() + 9, 250);
  const TapCalibration::Result r = Tapped(taps).Evaluate(10, 300);
  ASSERT_TRUE(r.accepted) << r.reason;
  EXPECT_EQ(r.taps, 16);
  EXPECT_EQ(r.kept, 14);
  EXPECT_NEAR(r.medianMs, 37, 1e-9);
  // Measured under an offset of 10 ms: the taps say how far from that the player hears.
  EXPECT_NEAR(r.offsetMs, 47, 1e-9);
  EXPECT_LT(r.spreadMs, 10);
}

TEST(TapCalibration, BadTapsChangeNothingAndSayWhy) {
  std::mt19937 random(8);
  // Within 375 ms either way, so each of these taps is counted and the refusal comes from their
  // spread.
  std::uniform_real_distribution<double> anywhere(-360, 360);
  std::vector<double> scattered;
  for (int k = 0; k < 16; ++k) scattered.push_back(anywhere(random));
  // says is a fragment expected in the reason. In the limit cases the taps are steady, but the sum
  // is too large: 250 + 80 = 330 and -280 - 60 = -340.
  const struct {
    const char* name;
    std::vector<double> taps;
    double current;
    const char* says;
  } cases[] = {
      {"taps all over the place", scattered, 0, "uneven"},
      {"too few taps", {20, 22, 19, 21, 20}, 0, "Only 5 taps"},
      {"half steady, half scattered", {20, 21, 19, 20, 22, 18, 20, 21, 150, -200, 260, -90, 310, -300, 120, -150}, 0,
       "uneven"},
      {"an offset beyond the limit", std::vector<double>(16, 80), 250, "beyond 300 ms"},
      {"beyond the limit the other way", std::vector<double>(16, -60), -280, "beyond 300 ms"},
  };
  for (const auto& c : cases) {
    const TapCalibration::Result r = Tapped(c.taps).Evaluate(c.current, 300);
    EXPECT_FALSE(r.accepted) << c.name;
    EXPECT_NE(r.reason.find(c.says), std::string::npos) << c.name << ": " << r.reason;
  }
}

TEST(TapCalibration, EachClickTakesItsFirstTapWithinHalfAnInterval) {
  TapCalibration c(kFirst, kInterval, kClicks);
  EXPECT_TRUE(c.AddTap(kFirst + 0.030));
  EXPECT_FALSE(c.AddTap(kFirst + 0.050)) << "a second tap on the same click";
  EXPECT_FALSE(c.AddTap(kFirst - kInterval / 2 - 0.01)) << "before the first click's half interval";
  // The tap is at 1.38 s, 0.38 after the first click and 0.37 before the second.
  EXPECT_TRUE(c.AddTap(c.ClickTime(1) - 0.370)) << "early, but still nearest to the second click";
  EXPECT_FALSE(c.AddTap(c.ClickTime(kClicks - 1) + kInterval / 2 + 0.01)) << "after the last click";
  // NaN fails every ordering comparison, so a range check has to be written to refuse it.
  EXPECT_FALSE(c.AddTap(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(c.taps(), 2);
}

TEST(ClickTrack, EachClickStartsOnItsSampleAndFadesBeforeTheNext) {
  // 80 beats per minute put the clicks 60 / 80 = 0.75 s apart.
  const ClickTrack track{.bpm = 80, .clicks = 4, .first = 0.5, .tail = 0.5};
  const auto clip = track.Render(48000);
  ASSERT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frames(), static_cast<size_t>((0.5 + 3 * 0.75 + 0.5) * 48000));
  const auto& s = clip->samples();
  for (int k = 0; k < 4; ++k) {
    const size_t at = static_cast<size_t>(track.ClickTime(k) * 48000);
    EXPECT_EQ(s[at - 1], 0.0f) << "silence just before click " << k;
    float peak = 0;
    // 48 samples are one millisecond at this rate; the peak is taken because a single sample of a
    // wave may be near zero.
    for (size_t i = at; i < at + 48; ++i) peak = std::max(peak, std::abs(s[i]));
    EXPECT_GT(peak, 0.3f) << "click " << k << " is heard from its first millisecond";
    EXPECT_EQ(s[at + 48000 / 20], 0.0f) << "click " << k << " is over 50 ms later";
  }
}

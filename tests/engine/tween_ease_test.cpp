// Easing functions against values worked out independently from the textbook formulas.
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// The expected curve of one easing. For example, at t = 0.25 InQuad is 0.25 squared, 0.0625, and
// OutQuad is 1 - 0.75 squared, 0.4375.
struct EaseRow {
  Ease ease;
  // Column i belongs to kTimes[i]. The Elastic and Back rows leave the range 0 to 1 on purpose, as
  // OutBack does with 1.0877 at t = 0.5.
  std::array<double, 5> values;  // at t = 0.1, 0.25, 0.5, 0.75, 0.9
};

// Changing or reordering these times means recomputing every row of the table.
constexpr std::array<float, 5> kTimes = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

// clang-format off
const EaseRow kTable[] = {
      {Ease::Linear, {0.1, 0.25, 0.5, 0.75, 0.9}},
      {Ease::InSine, {0.0123116594, 0.0761204675, 0.292893219, 0.617316568, 0.843565535}},
      {Ease::OutSine, {0.156434465, 0.382683432, 0.707106781, 0.923879533, 0.987688341}},
      {Ease::InOutSine, {0.0244717419, 0.146446609, 0.5, 0.853553391, 0.975528258}},
      {Ease::InQuad, {0.01, 0.0625, 0.25, 0.5625, 0.81}},
      {Ease::OutQuad, {0.19, 0.4375, 0.75, 0.9375, 0.99}},
      {Ease::InOutQuad, {0.02, 0.125, 0.5, 0.875, 0.98}},
      {Ease::InCubic, {0.001, 0.015625, 0.125, 0.421875, 0.729}},
      {Ease::OutCubic, {0.271, 0.578125, 0.875, 0.984375, 0.999}},
      {Ease::InOutCubic, {0.004, 0.0625, 0.5, 0.9375, 0.996}},
      {Ease::InQuart, {0.0001, 0.00390625, 0.0625, 0.31640625, 0.6561}},
      {Ease::OutQuart, {0.3439, 0.68359375, 0.9375, 0.99609375, 0.9999}},
      {Ease::InOutQuart, {0.0008, 0.03125, 0.5, 0.96875, 0.9992}},
      {Ease::InQuint, {1e-05, 0.0009765625, 0.03125, 0.237304688, 0.59049}},
      {Ease::OutQuint, {0.40951, 0.762695312, 0.96875, 0.999023438, 0.99999}},
      {Ease::InOutQuint, {0.00016, 0.015625, 0.5, 0.984375, 0.99984}},
      {Ease::InExpo, {0.001953125, 0.00552427173, 0.03125, 0.176776695, 0.5}},
      {Ease::OutExpo, {0.5, 0.823223305, 0.96875, 0.994475728, 0.998046875}},
      {Ease::InOutExpo, {0.001953125, 0.015625, 0.5, 0.984375, 0.998046875}},
      {Ease::InCirc, {0.00501256289, 0.0317541634, 0.133974596, 0.338562172, 0.564110106}},
      {Ease::OutCirc, {0.435889894, 0.661437828, 0.866025404, 0.968245837, 0.994987437}},
      {Ease::InOutCirc, {0.0101020514, 0.0669872981, 0.5, 0.933012702, 0.989897949}},
      {Ease::InElastic, {0.001953125, -0.00552427173, -0.015625, 0.0883883476, -0.25}},
      {Ease::OutElastic, {1.25, 0.911611652, 1.015625, 1.00552427, 0.998046875}},
      {Ease::InOutElastic, {0.000339156597, 0.0119694444, 0.5, 0.988030556, 0.999660843}},
      {Ease::InBack, {-0.01431422, -0.0641365625, -0.0876975, 0.182590312, 0.59117202}},
      {Ease::OutBack, {0.40882798, 0.817409688, 1.0876975, 1.06413656, 1.01431422}},
      {Ease::InOutBack, {-0.037518552, -0.0996818437, 0.5, 1.09968184, 1.03751855}},
      {Ease::InBounce, {0.011875, 0.02734375, 0.234375, 0.52734375, 0.924375}},
      {Ease::OutBounce, {0.075625, 0.47265625, 0.765625, 0.97265625, 0.988125}},
      {Ease::InOutBounce, {0.03, 0.1171875, 0.5, 0.8828125, 0.97}},
};
// clang-format on

}  // namespace

TEST(TweenEase, MatchesTextbookValues) {
  // An easing added to the enum without a row here stops the test before the comparison.
  ASSERT_EQ(std::size(kTable), static_cast<size_t>(engine::kEaseCount)) << "every easing has a row";
  for (const auto& row : kTable)
    for (size_t i = 0; i < kTimes.size(); ++i)
      EXPECT_NEAR(EaseValue(row.ease, kTimes[i]), row.values[i], 2e-6)
          << engine::EaseName(row.ease) << " at t=" << kTimes[i];
}

TEST(TweenEase, EveryEaseRunsFromZeroToOneAndClampsTime) {
  // Casting the index relies on the enum values running from 0 without gaps.
  for (int i = 0; i < engine::kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-6) << engine::EaseName(e);
    EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-6) << engine::EaseName(e);
    // Times outside 0 to 1 must give exactly the end values, so these compare for equality, while
    // the ends themselves may be off by float rounding.
    EXPECT_EQ(EaseValue(e, -0.5f), EaseValue(e, 0.0f)) << engine::EaseName(e);
    EXPECT_EQ(EaseValue(e, 1.5f), EaseValue(e, 1.0f)) << engine::EaseName(e);
  }
}

TEST(TweenEase, OutIsInMirroredAndInOutIsSymmetric) {
  // Each family is laid out In, Out, InOut after Linear.
  for (int family = 1; family + 2 < engine::kEaseCount + 1; family += 3) {
    const auto in = static_cast<Ease>(family), out = static_cast<Ease>(family + 1),
               inOut = static_cast<Ease>(family + 2);
    // Adding 0.05f repeatedly gathers rounding error, and 1 - t adds more, so the tolerance here
    // is wider than in the table test.
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
      // For Quad at t = 0.25, Out gives 0.4375 and 1 - In(0.75) is 1 - 0.5625, the same.
      EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 2e-5) << engine::EaseName(out) << " t=" << t;
      // Point symmetry about the middle also fixes the value at t = 0.5 to 0.5.
      EXPECT_NEAR(EaseValue(inOut, t), 1.0f - EaseValue(inOut, 1.0f - t), 2e-5) << engine::EaseName(inOut) << " t=" << t;
    }
  }
}

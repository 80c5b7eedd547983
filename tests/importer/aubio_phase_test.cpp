// The wrapped atan2f: 0 only on the guarded thread while the guard lives, exact everywhere else.
#include "importer/aubio_phase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

float Atan2(float y, float x) {
  volatile float vy = y, vx = x;  // no folding at compile time: the call goes through the link
  return std::atan2(static_cast<float>(vy), static_cast<float>(vx));
}

TEST(PhaseUnused, SkipsAtan2fOnlyOnItsThreadWhileItLives) {
  const float exact = static_cast<float>(M_PI / 4);
  {
    const importer::PhaseUnused skip(true);
    EXPECT_EQ(Atan2(1, 1), 0.0f);
    {
      const importer::PhaseUnused needed(false);
      EXPECT_EQ(Atan2(1, 1), exact);
    }
    EXPECT_EQ(Atan2(1, 1), 0.0f);
    float other = 0;
    std::thread([&] { other = Atan2(1, 1); }).join();
    EXPECT_EQ(other, exact);
  }
  EXPECT_EQ(Atan2(1, 1), exact);
  EXPECT_EQ(Atan2(-1, -1), static_cast<float>(-3 * M_PI / 4));
}

TEST(PhaseUnused, OnlyMagnitudeDescriptorsSkipPhases) {
  for (const char* m : {"default", "hfc", "specflux", "energy"}) EXPECT_FALSE(importer::DescriptorReadsPhase(m)) << m;
  for (const char* m : {"complex", "phase", "wphase", "something new"}) EXPECT_TRUE(importer::DescriptorReadsPhase(m)) << m;
}

}  // namespace

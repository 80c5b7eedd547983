// Sprite names resolve to PNGs under the resources' sprites folder; unknown ones draw plain.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture_registry.h"
#include "tests/support/test_world.h"

TEST(TextureRegistry, LoadsSpritePngsOnceAndFallsBackToWhite) {
  tt::test::TempDir dir;
  // The root is static state shared with other tests, so the old one is kept and put back at the
  // end.
  const auto oldRoot = engine::Resources::root();
  engine::Resources::SetRoot(dir.path());
  std::filesystem::create_directories(dir.path() / "sprites");
  // A 2×3 image: top row red, the rest blue.
  std::vector<uint8_t> rgba(2 * 3 * 4, 255);
  // Pixels 0 and 1 form the top row. Alpha keeps the 255 from the fill.
  for (int i = 0; i < 6; ++i) {
    rgba[i * 4 + 0] = i < 2 ? 255 : 0;
    rgba[i * 4 + 1] = 0;
    rgba[i * 4 + 2] = i < 2 ? 0 : 255;
  }
  std::string error;
  ASSERT_TRUE(engine::SavePng(dir.path() / "sprites" / "flag.png", 2, 3, rgba, error)) << error;
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the lookup.
  std::ofstream(dir.path() / "sprites" / "broken.png") << "not a png";

  engine::TextureRegistry textures;
  engine::LogCapture log;
  const engine::TextureId flag = textures.Find("flag");
  EXPECT_NE(flag, engine::TextureRegistry::kWhite);
  // A repeated lookup must give the same id, not load a second texture.
  EXPECT_EQ(textures.Find("flag"), flag);
  const auto& image = textures.Image(flag);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 3);
  EXPECT_EQ(image.rgba[0], 0) << "row 0 is the bottom (GL's texture origin): blue";
  // Row 2 times 2 pixels per row times 4 bytes is byte 16, the red value of the last row's first
  // pixel. SavePng was given the top row first, so loading has to flip the rows.
  EXPECT_EQ(image.rgba[(2 * 2) * 4], 255) << "the last row is the top: red";

  EXPECT_EQ(textures.Find("missing"), engine::TextureRegistry::kWhite);
  EXPECT_EQ(textures.Find("../flag"), engine::TextureRegistry::kWhite) << "names stay inside the folder";
  EXPECT_EQ(textures.Find(""), engine::TextureRegistry::kWhite);
  EXPECT_EQ(textures.Find("stripes"), engine::TextureRegistry::kStripes);
  // Counts the warnings of all lookups since the capture began. Failed names must be remembered
  // too, or the repeat below would raise it.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  textures.Find("missing");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2) << "one warning per name";

  const auto& broken = textures.Image(textures.Find("broken"));
  EXPECT_EQ(broken.rgba[0], 255) << "an undecodable file draws white";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot decode"));
  engine::Resources::SetRoot(oldRoot);
}

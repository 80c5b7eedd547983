// The device latency table: building it from a raw database, looking a device up in it, and the
// shipped "ltsa" resource.
#include "framework/latency/latency_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "framework/latency/phone_latency_data_split.h"
#include "framework/util/compress_string.h"
#include "tests/support/test_world.h"

using engine::LogLevel;
using game::KivLatencyData;

namespace {

// Binary mode keeps line ends untouched, so the result can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces earlier content. The temporary stream closes at the end of the statement, so the text
// is complete on disk before the next lookup reads it.
void WriteAll(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Starts a device; the OS records on the lines after it belong to this model until another one is
// named.
std::string Model(const std::string& m) { return "[@@@@Phone Name]" + m + "[####Phone Name]\n"; }
std::string OS(const std::string& os, const std::string& ms) {
  return "[@@@@PhoneOS]" + os + "[@@@@latency]" + ms + "[####PhoneOS]\n";
}
// Carries its own model, so it needs no Model line before it.
std::string Full(const std::string& m, const std::string& os, const std::string& ms) {
  return "[@@@@Full]" + m + "[@@@@OS]" + os + "[@@@@latency]" + ms + "[####Full]\n";
}

}  // namespace

TEST(LatencyData, NormalisesModelsAndReadsLatencyTexts) {
  EXPECT_EQ(KivLatencyData::DeviceModelNormalize("Pixel 6 Pro"), "pixel6pro");
  EXPECT_EQ(KivLatencyData::DeviceModelNormalize("SM-G991B"), "smg991b");
  EXPECT_EQ(KivLatencyData::DeviceModelNormalize("moto g(8) Power"), "motog8power");
  EXPECT_EQ(KivLatencyData::DeviceModelNormalize(" -()- "), "");

  // A range counts by its first number, and blanks and a trailing "ms" are dropped. "12.5" is
  // refused, not cut down to 12.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"40-60", 40}, {"35ms", 35}, {"120", 120}, {" 90 ms", 90}, {"45 - 50ms", 45},
      {"abc", std::nullopt}, {"", std::nullopt}, {"12.5", std::nullopt}, {"ms", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(KivLatencyData::StringToLatency(text), expected) << '"' << text << '"';
}

TEST(LatencyData, ScoresModelsAndOperatingSystems) {
  // The score is the length of the shorter text when the longer one contains it, in either order:
  // "g991" inside "smg991b" gives 4. When neither holds the other the score is -1.
  EXPECT_EQ(KivLatencyData::CalculateEqual("smg991b", "g991"), 4);
  EXPECT_EQ(KivLatencyData::CalculateEqual("g991", "smg991b"), 4);
  EXPECT_EQ(KivLatencyData::CalculateEqual("pixel7", "pixel6"), -1);
  // Tokens split at brackets, slashes and spaces; each distinct matching token counts once.
  EXPECT_EQ(KivLatencyData::CalculateSimilar("Android OS 12 / API-31", "Android 12"), 9);
  // A matching token adds its length. "android" gives 7 and "12" would add 2 for a total of 9, but
  // "11" occurs nowhere in the device's text, so 7 remains.
  EXPECT_EQ(KivLatencyData::CalculateSimilar("Android OS 12 / API-31", "Android 11"), 7);
  // Case is ignored, and the second "12" adds nothing: 7 + 2.
  EXPECT_EQ(KivLatencyData::CalculateSimilar("android (12)", "ANDROID 12 12"), 9);
  EXPECT_EQ(KivLatencyData::CalculateSimilar("iOS 16.1", "Android 11"), 0);
}

TEST(LatencyData, BuildMergesDevicesKeepsTheSmallestLatencyAndSplitsAppleDevices) {
  // Both spellings of the Pixel normalise to pixel6pro, so their records merge into one line, and
  // of 80 and 60 for Android 11 the smaller stays. The opening sentence is no record and is passed
  // over. "( - )" normalises to nothing, so its record reaches neither table and logs no error.
  const std::string db = "Measured on the bench, spring.\n" + Model("Pixel 6 Pro") + OS("Android 11", "80ms") +
                         OS("Android 12", "70") + Full("SM-G991B", "Android 12", "55") +
                         Model("PIXEL-6 PRO") + OS("Android 11", "60") + OS("Android 13", "50-65") +
                         Full("iPad7", "iOS 15", "30") + Full("iPhoneX", "Android 10", "99") +
                         Model("( - )") + OS("Android 9", "10");
  engine::LogCapture log;
  const auto tables = KivLatencyData::BuildTables(db);
  ASSERT_TRUE(tables.has_value());
  // Devices keep the order of their first appearance. iPhoneX lands here because its record names
  // Android 10: the OS decides the table, not the model.
  EXPECT_EQ(tables->android,
            "pixel6pro|Android 11|60|Android 12|70|Android 13|50\n"
            "smg991b|Android 12|55\n"
            "iphonex|Android 10|99\n");
  EXPECT_EQ(tables->apple, "ipad7|iOS 15|30\n");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(LatencyData, TwoOsRecordsOnOneLineReadAsOneRunningToTheLastLatency) {
  const std::string db = Model("Pixel 7") +
                         "[@@@@PhoneOS]Android 13[@@@@latency]40[####PhoneOS] "
                         "[@@@@PhoneOS]Android 14[@@@@latency]35[####PhoneOS]\n";
  const auto tables = KivLatencyData::BuildTables(db);
  ASSERT_TRUE(tables.has_value());
  // The OS name runs from the first OS marker to the last latency marker, so the whole first
  // record and the start of the second end up inside it, and only 35 is read as a latency.
  EXPECT_EQ(tables->android,
            "pixel7|Android 13[@@@@latency]40[####PhoneOS] [@@@@PhoneOS]Android 14|35\n");
}

TEST(LatencyData, FromDBWritesFourFilesAndAMalformedDatabaseWritesNothing) {
  tt::test::TempDir dir;
  {
    engine::LogCapture log;
    ASSERT_TRUE(KivLatencyData::FromDB(Full("Pixel 7", "Android 14", "32") + Full("iPhone 12", "iOS 16", "28"),
                                       dir.path()));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Success"));
  }
  // The "_data" files hold the plain tables; the files without that suffix hold the same text
  // compressed.
  EXPECT_EQ(ReadAll(dir.path() / "ltsa_data.txt"), "pixel7|Android 14|32\n");
  EXPECT_EQ(ReadAll(dir.path() / "ltsi_data.txt"), "iphone12|iOS 16|28\n");
  EXPECT_EQ(game::CompressString::Decompress(ReadAll(dir.path() / "ltsa.txt")), "pixel7|Android 14|32\n");
  EXPECT_EQ(game::CompressString::Decompress(ReadAll(dir.path() / "ltsi.txt")), "iphone12|iOS 16|28\n");

  // One bad record rejects the whole database, even when a valid device stands next to it.
  const std::pair<const char*, std::string> malformed[] = {
      {"a latency that is not a number", Model("Pixel 7") + OS("Android 14", "fast")},
      {"an OS record before any device", OS("Android 14", "30") + Model("Pixel 7")},
  };
  for (const auto& [name, db] : malformed) {
    tt::test::TempDir empty;
    engine::LogCapture log;
    EXPECT_FALSE(KivLatencyData::FromDB(db, empty.path())) << name;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << name;
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Success")) << name;
    // Not even one of the four files may appear, so a failed build cannot leave a mixed set
    // behind.
    EXPECT_TRUE(std::filesystem::is_empty(empty.path())) << name;
  }
  // A failed rebuild leaves the tables of the earlier build as they were.
  engine::LogCapture log;
  EXPECT_FALSE(KivLatencyData::FromDB(Model("x") + OS("y", "z"), dir.path()));
  EXPECT_EQ(ReadAll(dir.path() / "ltsa_data.txt"), "pixel7|Android 14|32\n");
}

TEST(LatencyData, LooksUpTheBestMatchingOperatingSystemOfTheDevice) {
  // A line is a model followed by pairs of OS and milliseconds, all split by "|". The last line
  // has no line feed and must still be found.
  const std::string table =
      "pixel6pro|Android 11|60|Android 12|45\n"
      "smg991b|Android 12|55\n"
      "nopairs\n"
      "brokenline|Android 12|soon\n"
      "lastline|Android 10|70";
  struct Case {
    const char* model;
    const char* os;
    // In seconds, while the table holds milliseconds; -1 means that no latency was found.
    float expected;
  };
  // For the first case "Android 11" scores 7 and "Android 12" scores 9 against the device's OS
  // text, so 45 ms is taken and returned as 0.045.
  const Case cases[] = {
      {"Pixel 6 Pro", "Android OS 12 / API-31", 0.045f},
      {"Pixel 6 Pro", "Android OS 11 / API-30", 0.060f},
      {"Pixel 6 Pro", "HarmonyOS 3", 0.045f},  // nothing matches: the line's last entry
      {"SM-G991B", "Android OS 13 / API-33", 0.055f},
      {"G991B", "Android 12", 0.055f},  // a model found inside another line's model
      {"lastline", "Android 10", 0.070f},
      {"brokenline", "Android 12", 0.0f},  // an unparsable latency counts as 0
      {"nopairs", "Android 12", -1},
      {"Pixel 8", "Android 14", -1},
      {"---", "Android 12", -1},  // normalises to nothing: no line
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(KivLatencyData::GetLatency(table, c.model, c.os), c.expected) << c.model << " / " << c.os;

  // The returned line includes its line feed, unlike the one GetLatencyDataTotalFind returns.
  EXPECT_EQ(KivLatencyData::GetLatencyData(table, "SM-G991B"), "smg991b|Android 12|55\n");
  EXPECT_EQ(KivLatencyData::GetLatencyData(table, "Pixel 9"), "");
}

TEST(LatencyData, TotalFindTakesTheLongestContainedModelLastAmongEquals) {
  // The blank line at the end must not displace a real match, although later lines win among
  // equals.
  const std::string table =
      "pixel6|Android 12|50\n"
      "pixel6pro|Android 12|45\n"
      "pixel6a|Android 12|48\n"
      "\n";
  // "pixel6" scores 6 and "pixel6pro" scores 9, so the longer one wins; "pixel6a" is not contained
  // in the request.
  EXPECT_EQ(KivLatencyData::GetLatencyDataTotalFind(table, "pixel6pro5g"), "pixel6pro|Android 12|45");
  // All three models contain "pixel" and score 5, so the last of them is returned.
  EXPECT_EQ(KivLatencyData::GetLatencyDataTotalFind(table, "pixel"), "pixel6a|Android 12|48");
  EXPECT_EQ(KivLatencyData::GetLatencyDataTotalFind(table, "galaxy"), "");
  // Every line holds "pixel6", so all score 6 and the last one wins, even over the exact model.
  EXPECT_FLOAT_EQ(KivLatencyData::GetLatencyTotalFind(table, "Pixel 6", "Android 12"), 0.048f);
  // "pixel6a" is no match here, and "pixel6pro" beats "pixel6" by 9 to 6.
  EXPECT_FLOAT_EQ(KivLatencyData::GetLatencyTotalFind(table, "Pixel 6 Pro", "Android 12"), 0.045f);
  EXPECT_FLOAT_EQ(KivLatencyData::GetLatencyTotalFind(table, "Galaxy", "Android 12"), -1);
}

namespace {

// The run-time lookup reads "ltsa" from the built-in resources and the device from the settings.
class LatencyResourceTest : public ::testing::Test {
 protected:
  // Pointing the resource root at a temporary folder lets each test supply its own "ltsa" file or
  // leave it out.
  void SetUp() override {
    engine::Resources::SetRoot(dir.path());
    engine::Settings::Set("deviceOperatingSystem", "Android OS 13 / API-33");
  }
  // Settings and the resource root are global, so both are put back; otherwise later tests would
  // look up this device in this folder.
  void TearDown() override {
    engine::Settings::Clear();
    engine::Resources::SetRoot(tt::test::AssetsDir() / "resources");
  }

  tt::test::TempDir dir;
};

}  // namespace

TEST_F(LatencyResourceTest, HitMissMissingAndCorruptResource) {
  // The line feed after the compressed text must not disturb decoding.
  WriteAll(dir.path() / "ltsa.txt", game::CompressString::Compress("smg991b|Android 12|56|Android 13|52\n") + "\n");
  engine::Settings::Set("deviceModel", "SM-G991B");
  // "Android 13" scores 9 and "Android 12" only 7 against the device set up above, so 52 ms is
  // chosen.
  EXPECT_FLOAT_EQ(KivLatencyData::GetLatency(), 0.052f);
  engine::Settings::Set("deviceModel", "Pixel 8");
  EXPECT_FLOAT_EQ(KivLatencyData::GetLatency(), -1);

  const std::pair<const char*, std::string> broken[] = {
      {"not Base64", "%%% not a table %%%"},
      {"truncated", game::CompressString::Compress("smg991b|Android 13|52\n").substr(0, 20)},
  };
  engine::Settings::Set("deviceModel", "SM-G991B");
  for (const auto& [name, text] : broken) {
    // The lookup has to see the rewritten file, not the table it found a moment ago.
    WriteAll(dir.path() / "ltsa.txt", text);
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(KivLatencyData::GetLatency(), -1) << name;
    // A broken table is a warning and not an error, and the caller gets the same -1 as for an
    // unknown device.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << name;
  }
  std::filesystem::remove(dir.path() / "ltsa.txt");
  engine::LogCapture log;
  EXPECT_FLOAT_EQ(KivLatencyData::GetLatency(), -1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(LatencyResourceTest, TheSplitComponentBuildsTheTablesAndLogsTheLatencyAfterTenFrames) {
  engine::Settings::Set("deviceModel", "Pixel 7");
  tt::test::TestWorld world;
  engine::Resources::SetRoot(dir.path());  // the world set the shipped folder
  auto* split = engine::GameObject::Create("Split")->AddComponent<game::PhoneLatencyDataSplit>();
  // Both records name one device, so the build joins them into a single line with two pairs.
  split->text = Full("Pixel 7", "Android 13", "40") + Full("Pixel 7", "Android 14", "32");
  engine::LogCapture log;
  // Ten frames pass without a build; the eleventh step does all the work.
  world.Steps(10);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ltsa.txt"));
  world.Step();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Success"));
  // The device runs Android 13, so 40 ms is logged as seconds with six decimals. The folder was
  // empty before, so this value can only come from the table just built.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "0.040000"));
  EXPECT_EQ(ReadAll(dir.path() / "ltsa_data.txt"), "pixel7|Android 13|40|Android 14|32\n");
}

// Ties the shipped files to their source: changing the database without rebuilding all four files
// fails here.
TEST(LatencyShippedTable, IsTheBuildOfItsDefaultDatabase) {
  const std::string db = ReadAll(std::filesystem::path(TT_SOURCE_DIR) / "assets" / "latency" / "ltsa_db.txt");
  ASSERT_NE(db.find("DEFAULT VALUES, NOT MEASUREMENTS"), std::string::npos);
  const auto tables = KivLatencyData::BuildTables(db);
  ASSERT_TRUE(tables.has_value());
  const auto shipped = tt::test::AssetsDir() / "resources";
  EXPECT_EQ(game::CompressString::Decompress(ReadAll(shipped / "ltsa.txt")), tables->android);
  EXPECT_EQ(ReadAll(shipped / "ltsa_data.txt"), tables->android);
  EXPECT_EQ(game::CompressString::Decompress(ReadAll(shipped / "ltsi.txt")), tables->apple);
  EXPECT_EQ(ReadAll(shipped / "ltsi_data.txt"), tables->apple);

  tt::test::TestWorld world;  // the shipped resources
  engine::Settings::Set("deviceModel", "SM-G991B");
  engine::Settings::Set("deviceOperatingSystem", "Android OS 12 / API-31");
  EXPECT_FLOAT_EQ(KivLatencyData::GetLatency(), 0.056f);
  engine::Settings::Set("deviceModel", "iPhone 12");  // Apple devices are not in the Android table
  EXPECT_FLOAT_EQ(KivLatencyData::GetLatency(), -1);
  // No fixture clears the settings for this test. The ASSERT lines that could leave early all
  // stand before the first Set.
  engine::Settings::Clear();
}

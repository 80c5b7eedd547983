/*
 * Checks the small helpers for float comparison, sort order, random draws, JSON lists, text
 * compression and timing, with most weight on edge values and failing input. The sample enums and
 * the Score struct sit in namespace game, outside the unnamed namespace, so that the helper
 * templates can find their specialisations and conversion functions. The random helper and the
 * stopwatch keep state behind static calls, so each test that uses them begins with SetSeed or
 * Restart. Bad input is expected to give a neutral result, such as an empty optional or an empty
 * string, and not an exception.
 */
#include <gtest/gtest.h>
#include <nettle/base64.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "framework/util/compress_string.h"
#include "framework/util/func_math.h"
#include "framework/util/json_helper_impl.h"
#include "framework/util/random.h"
#include "framework/util/sort_condition.h"
#include "framework/util/stop_watch.h"

namespace game {

enum class Fruit { Apple, Pear, Plum };
// C++ cannot list the values of an enum by itself, so this specialisation names them for the
// random enum draws. It has to stand before the first use with Fruit.
template <>
struct EnumValues<Fruit> {
  static constexpr std::array values = {Fruit::Apple, Fruit::Pear, Fruit::Plum};
};
// With a single value, excluding it leaves nothing to draw, which is the corner case tested below.
enum class Single { Only };
template <>
struct EnumValues<Single> {
  static constexpr std::array values = {Single::Only};
};

struct Score {
  std::string name;
  int points = 0;
};
// nlohmann::json finds this pair by argument-dependent lookup, so both must stay in the namespace
// of Score. A braced list of pairs that each begin with a string becomes a JSON object.
void to_json(nlohmann::json& j, const Score& s) { j = {{"name", s.name}, {"points", s.points}}; }
// at throws on a missing key and get_to on a wrong type. FromJson has to turn such exceptions into
// an empty optional, as the {"name":1} case below expects.
void from_json(const nlohmann::json& j, Score& s) {
  j.at("name").get_to(s.name);
  j.at("points").get_to(s.points);
}

namespace {

TEST(KivFuncMath, Comparisons) {
  // Zero counts as positive, so the sign is 1 or -1 here and not 0.
  EXPECT_EQ(KivFuncMath::GetSignInteger(0), 1);
  EXPECT_EQ(KivFuncMath::GetSignInteger(-0.001f), -1);
  // The two bounds may come in either order, and both belong to the range.
  EXPECT_TRUE(KivFuncMath::IsBetween(5, 10, 0));
  EXPECT_TRUE(KivFuncMath::IsBetween(5, 0, 10));
  EXPECT_TRUE(KivFuncMath::IsBetween(10, 0, 10));
  EXPECT_FALSE(KivFuncMath::IsBetween(10.5f, 10, 0));
  EXPECT_TRUE(KivFuncMath::IsEqual(0.1f + 0.2f, 0.3f));
  EXPECT_TRUE(KivFuncMath::IsEqual(0, 1e-7f));  // within the floor near zero
  // The tolerance grows with the values: 0.01 off at 1000 is a relative 1e-5 and too much, while
  // 0.5 off at a million is 5e-7 and passes.
  EXPECT_FALSE(KivFuncMath::IsEqual(1000, 1000.01f));
  EXPECT_TRUE(KivFuncMath::IsEqual(1e6f, 1e6f + 0.5f));  // relative
  // The range is half-open, as for an index and a count: 0 is in a range of 1, but 1 is not.
  EXPECT_TRUE(KivFuncMath::IsInRange(0, 1));
  EXPECT_FALSE(KivFuncMath::IsInRange(1, 1));
  EXPECT_FALSE(KivFuncMath::IsInRange(-1, 5));
}

TEST(KivSortCondition, SignsAndNaN) {
  EXPECT_EQ(KivSortCondition::SortAscending(1, 2), -1);
  EXPECT_EQ(KivSortCondition::SortAscending(2, 1), 1);
  EXPECT_EQ(KivSortCondition::SortAscending(2, 2), 0);
  EXPECT_EQ(KivSortCondition::SortDescending(1, 2), 1);
  EXPECT_EQ(KivSortCondition::SortAscending(1.5f, 2.5f), -1);
  EXPECT_EQ(KivSortCondition::SortDescending(1.5f, 2.5f), 1);
  float nan = std::numeric_limits<float>::quiet_NaN();
  // Both < and > are false when one side is NaN, so the result is 0, the same as for equal values.
  EXPECT_EQ(KivSortCondition::SortAscending(nan, 1.0f), 0);
  EXPECT_EQ(KivSortCondition::SortDescending(1.0f, nan), 0);
}

TEST(KivRandom, RangesStayInBoundsAndCoverThem) {
  KivRandom::SetSeed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int r = KivRandom::Range(-2, 3);
    ASSERT_GE(r, -2);
    ASSERT_LT(r, 3);
    seen.insert(r);
    // The float literals select the float overload. Its upper bound is excluded like that of the
    // integer one, whereas Value may reach 1.
    float f = KivRandom::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LT(f, 2.0f);
    float v = KivRandom::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  // The five possible integers are -2 to 2, and 2000 draws are ample to meet each of them.
  EXPECT_EQ(seen.size(), 5u);
  // An empty range returns its lower bound.
  EXPECT_EQ(KivRandom::Range(4, 4), 4);
  int trues = 0;
  for (int i = 0; i < 2000; ++i) trues += KivRandom::Boolean();
  // The standard deviation of 2000 fair draws is about 22, so a margin of 150 leaves room for a
  // change of generator or seed.
  EXPECT_NEAR(trues, 1000, 150);
}

TEST(KivRandom, SeedReproducesAndDiffersFromEngineStream) {
  KivRandom::SetSeed(42);
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) a.push_back(KivRandom::Range(0, 1000000));
  KivRandom::SetSeed(42);
  for (int i = 0; i < 20; ++i) b.push_back(KivRandom::Range(0, 1000000));
  EXPECT_EQ(a, b);
  // The same seed in the engine's generator must not give the same stream (correlated draws).
  engine::Random::InitState(42);
  std::vector<int> c;
  for (int i = 0; i < 20; ++i) c.push_back(engine::Random::Range(0, 1000000));
  EXPECT_NE(a, c);
}

TEST(KivRandom, RandomWithoutValue) {
  KivRandom::SetSeed(3);
  for (int i = 0; i < 500; ++i) {
    int r = KivRandom::RandomWithoutValue(0, 3, 1);
    ASSERT_NE(r, 1);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 3);
  }
  engine::LogCapture log;
  // The range from 5 up to but excluding 6 holds only the excluded 5. The value comes back anyway,
  // with one warning per call.
  EXPECT_EQ(KivRandom::RandomWithoutValue(5, 6, 5), 5);  // nothing else to draw: returns, does not spin
  EXPECT_EQ(KivRandom::RandomWithoutValue(5, 5, 5), 5);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  // 9 lies outside the range and excludes nothing, so 5 is an ordinary draw.
  EXPECT_EQ(KivRandom::RandomWithoutValue(5, 6, 9), 5);
}

TEST(KivRandom, EnumValues) {
  KivRandom::SetSeed(11);
  std::map<Fruit, int> counts;
  for (int i = 0; i < 900; ++i) counts[KivRandom::GetRandomEnumValue<Fruit>()]++;
  EXPECT_EQ(counts.size(), 3u);
  // The standard deviation is about 14 per fruit, so 80 still catches a value that is clearly
  // favoured.
  for (auto [fruit, n] : counts) EXPECT_NEAR(n, 300, 80);
  for (int i = 0; i < 300; ++i) ASSERT_NE(KivRandom::GetRandomEnumValue(Fruit::Pear), Fruit::Pear);
  engine::LogCapture log;
  EXPECT_EQ(KivRandom::GetRandomEnumValue(Single::Only), Single::Only);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(KivJSonHelper, RoundTripAndNeutralResults) {
  std::vector<Score> scores = {{"a", 1}, {"b \"q\"", -2}};
  std::string json = KivJSonHelper::ToJson(scores);
  // The list is wrapped in an object under "items", and FromJson needs that key: the {"other":[]}
  // case below fails without it.
  EXPECT_EQ(json, R"({"items":[{"name":"a","points":1},{"name":"b \"q\"","points":-2}]})");
  auto back = KivJSonHelper::FromJson<Score>(json);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[1].name, "b \"q\"");
  EXPECT_EQ((*back)[1].points, -2);
  EXPECT_NE(KivJSonHelper::ToJson(scores, true).find("\n    \"items\""), std::string::npos);
  EXPECT_EQ(KivJSonHelper::ToJson(std::vector<Score>{}), R"({"items":[]})");

  engine::LogCapture log;
  EXPECT_FALSE(KivJSonHelper::FromJson<Score>(R"({"other":[]})"));
  EXPECT_FALSE(KivJSonHelper::FromJson<Score>("not json"));
  EXPECT_FALSE(KivJSonHelper::FromJson<Score>(R"({"items":[{"name":1}]})"));
  // An empty list is a valid result, so the optional holds an empty vector. Only failures leave
  // the optional itself empty.
  auto empty = KivJSonHelper::FromJson<Score>(R"({"items":[]})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(CompressString, RoundTrip) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i) + " é\n";
  for (const std::string& text : {std::string("a"), std::string("Hello, world"), big}) {
    std::string packed = CompressString::Compress(text);
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(CompressString::Decompress(packed), text);
  }
  // The packed text is Base64, which adds a third, so the compressed bytes must come to less than
  // about a quarter of the input.
  EXPECT_LT(CompressString::Compress(big).size(), big.size() / 3);
}

// The raw encoder writes padding but no terminator, so the string is sized to exactly the encoded
// length.
std::string Base64(const std::vector<uint8_t>& bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), bytes.data());
  return out;
}

std::vector<uint8_t> Unbase64(const std::string& text) {
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  std::vector<uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
  size_t n = out.size();
  // The buffer is sized for the longest possible result. The call sets n to the bytes actually
  // written, and the resize below trims the rest.
  base64_decode_update(&ctx, &n, out.data(), text.size(), text.data());
  out.resize(n);
  return out;
}

TEST(CompressString, BadInputGivesEmpty) {
  const std::string text = "some text that is long enough to matter, some text, some text";
  std::vector<uint8_t> good = Unbase64(CompressString::Compress(text));
  // The cases below change byte 14 and the sixth byte from the end. More than 20 bytes keeps these
  // apart and in bounds.
  ASSERT_GT(good.size(), 20u);
  // Works on a copy of the good bytes, so each case carries one kind of damage only.
  auto with = [&](auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    return Base64(bytes);
  };
  // The first four bytes hold the text length, low byte first: changing b[0] shifts it by one,
  // 0x80 in b[3] makes it negative and 0x40 there adds 1 GiB. "QUJD" decodes to three bytes, one
  // short of a length.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not base64", "not base64 !!"},
      {"shorter than a length", "QUJD"},
      {"length only", Base64({5, 0, 0, 0})},
      {"truncated stream", with([](auto& b) { b.resize(b.size() - 6); })},
      {"checksum broken", with([](auto& b) { b[b.size() - 6] ^= 0x55; })},
      {"data broken", with([](auto& b) { b[14] ^= 0xFF; })},
      {"length too small", with([](auto& b) { b[0] -= 1; })},
      {"length too large", with([](auto& b) { b[0] += 1; })},
      {"negative length", with([](auto& b) { b[3] = 0x80; })},
      {"absurd length (1 GiB)", with([](auto& b) { b[3] = 0x40; })},
  };
  for (const auto& [what, input] : cases) EXPECT_EQ(CompressString::Decompress(input), "") << what;
  EXPECT_EQ(CompressString::Decompress(Base64(good)), text);  // the unchanged bytes still decode
}

TEST(IStopWatch, StopKeepsTheElapsedTimeAndRestartClearsIt) {
  IStopWatch::Restart();
  // volatile keeps the compiler from removing the loop, which is there only to let time pass.
  volatile double sink = 0;
  for (int i = 0; i < 200000; ++i) sink = sink + std::sqrt(static_cast<double>(i));
  double first = IStopWatch::Stop();
  EXPECT_GT(first, 0.0);
  EXPECT_EQ(IStopWatch::Stop(), first);  // stopped: no more time counted
  IStopWatch::Start();
  double second = IStopWatch::Stop();
  // Equality is allowed because the second stretch may be too short for the clock to register.
  EXPECT_GE(second, first);  // Start continues
  IStopWatch::Restart();
  EXPECT_LT(IStopWatch::Stop(), first + 1000.0);
}

}  // namespace
}  // namespace game

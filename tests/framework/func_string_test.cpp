/*
 * Pins down the string helpers with tables of inputs and exact results: number parsing, percent
 * escaping in both directions and the clock format. Text that is not a number parses to 0 instead
 * of raising an error, so callers cannot tell it from a real zero. Float parsing is also compared
 * with std::from_chars on many generated decimals.
 */
#include "framework/util/func_string.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <limits>

namespace game {
namespace {

TEST(KivFuncString, ParseInt) {
  // White space around the number and a leading sign are accepted. A value outside the int range
  // gives 0 and is not clamped, so "2147483648" is 0.
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},           {"  -17 ", -17},           {"+5", 5},
      {"\t\r\n7\n", 7},     {"abc", 0},                {"", 0},
      {"1.0", 0},           {"1,000", 0},              {"- 1", 0},
      {"1 2", 0},           {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", 0},    {"99999999999999999999", 0}, {"0007", 7},
      {"12\0", 12},         {"0x10", 0},               {"-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KivFuncString::ParseInt(c.text), c.expected) << "'" << c.text << "'";
  // The explicit length carries the zero characters into the parser; a plain literal, as in the
  // table, ends at the first one. Trailing zeros are ignored, but a space after them spoils the
  // number.
  EXPECT_EQ(KivFuncString::ParseInt(std::string_view("12\0\0", 4)), 12);
  EXPECT_EQ(KivFuncString::ParseInt(std::string_view("12\0 ", 4)), 0);
}

TEST(KivFuncString, ParseFloat) {
  // Commas are dropped once a digit has come, even when doubled, so "1,,2" is 12. A leading comma,
  // or one after the decimal point, makes the text invalid.
  struct Case {
    const char* text;
    float expected;
  } cases[] = {
      {"1.5", 1.5f},        {"  -0.25\n", -0.25f}, {"+3", 3.0f},         {".5", 0.5f},
      {"5.", 5.0f},         {"1e3", 1000.0f},      {"2.5E-1", 0.25f},    {"1e+2", 100.0f},
      {"1,000.5", 1000.5f}, {"1,,2", 12.0f},       {"1,", 1.0f},         {",5", 0.0f},
      {"1.000,5", 0.0f},    {"", 0.0f},            {"abc", 0.0f},        {".", 0.0f},
      {"1e", 0.0f},         {"1 5", 0.0f},         {"- 1", 0.0f},        {"0.1", 0.1f},
      {"1e-50", 0.0f},      {"0x1p3", 0.0f},       {"1.5f", 0.0f},       {"3.4028235e38", 3.4028235e38f},
  };
  for (const auto& c : cases) EXPECT_EQ(KivFuncString::ParseFloat(c.text), c.expected) << "'" << c.text << "'";

  // Too large a float becomes infinity, unlike an integer, which becomes 0.
  EXPECT_EQ(KivFuncString::ParseFloat("1e39"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(KivFuncString::ParseFloat("-1e99999999999"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(KivFuncString::ParseFloat(" -Infinity "), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(KivFuncString::ParseFloat("nan")));
  // The sign bit is tested because -0 compares equal to 0.
  EXPECT_TRUE(std::signbit(KivFuncString::ParseFloat("-0")));
}

// Plain decimals take a shortcut through one double division; it must round exactly as a correctly
// rounded conversion does, including decimals whose double lands on a midpoint between two floats.
TEST(KivFuncString, ParseFloatRoundsPlainDecimalsCorrectly) {
  // The midpoint is 1.000000178813934326171875, so the text ending in 326 lies just below it and
  // the one ending in 327 just above. Both become the same double, and simply narrowing that would
  // round the two alike, to the even float.
  const float oneUp = std::nextafter(1.0f, 2.0f);
  // 1 + 3 * 2^-24 lies halfway between oneUp (odd) and the float above it (even).
  EXPECT_EQ(KivFuncString::ParseFloat("1.000000178813934326"), oneUp);
  EXPECT_EQ(KivFuncString::ParseFloat("1.000000178813934327"), std::nextafter(oneUp, 2.0f));
  EXPECT_EQ(KivFuncString::ParseFloat("-1.000000178813934326"), -oneUp);

  // The fixed seed makes a failure repeatable.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 19);
    std::string text = std::to_string(rng() % 1000000000000000000ull).substr(0, static_cast<size_t>(digits));
    // The point may land before the first digit or after the last, which covers forms such as ".5"
    // and "5.".
    text.insert(rng() % (text.size() + 1), ".");
    if (text == ".") continue;
    float expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(KivFuncString::ParseFloat(text), expected) << text;
  }
}

TEST(KivFuncString, UnescapeString) {
  // A percent sign without two hex digits after it stays as it is. Bytes that are not valid UTF-8
  // become U+FFFD: one for the cut-off "%E2%82", three for the encoded surrogate. The final "b" is
  // a separate literal because it would otherwise be read as part of the hex escape.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"My%20Song", "My Song"}, {"1+5", "1 5"},          {"%2D1.5", "-1.5"},     {"%7c%7C", "||"},
      {"%zz%4", "%zz%4"},       {"100%", "100%"},        {"%C3%A9t%C3%A9", "été"}, {"%FF", "\xEF\xBF\xBD"},
      {"%E2%82", "\xEF\xBF\xBD"}, {"a%ED%A0%80b", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(KivFuncString::UnescapeString(c.text), c.expected) << c.text;
}

TEST(KivFuncString, EscapeString) {
  // The dot is escaped with upper-case hex digits, while the characters below get lower-case ones.
  EXPECT_EQ(KivFuncString::EscapeString("a b.c"), "a%20b%2Ec");
  EXPECT_EQ(KivFuncString::EscapeString("@&;:<>=?\"'/\\!#%+$,{}|^[]`"),
            "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60");
  // Characters outside ASCII are escaped byte by byte from their UTF-8 form, so é takes two
  // escapes.
  EXPECT_EQ(KivFuncString::EscapeString("été\t~()*-_"), "%c3%a9t%c3%a9%09~()*-_");
  // Escaping and unescaping give the text back.
  for (const char* text : {"Hello, World!", "a+b=c", "50% off.", "ünï cødé"})
    EXPECT_EQ(KivFuncString::UnescapeString(KivFuncString::EscapeString(text)), text);
}

TEST(KivFuncString, SecondToString) {
  // Fractions are cut off, not rounded. Hours appear from 3600 on and do not wrap at a day: 90061
  // = 25 * 3600 + 60 + 1 gives "25:01:01". A negative value keeps its sign in the seconds, and NaN
  // reads as zero.
  struct Case {
    float seconds;
    const char* expected;
  } cases[] = {
      {59.9f, "00:59"},     {0, "00:00"},           {61, "01:01"},         {3599.9f, "59:59"},
      {3600, "01:00:00"},   {3725, "01:02:05"},     {90061, "25:01:01"},   {86400, "24:00:00"},
      {-5, "00:-05"},       {NAN, "00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(KivFuncString::SecondToString(c.seconds), c.expected) << c.seconds;
}

}  // namespace
}  // namespace game

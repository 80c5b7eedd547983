/*
 * Pins down the text form of floats, ints and bools in both directions. Formatting is compared
 * letter for letter, and parsing returns an optional, so refused text stays distinct from a valid
 * 0 or false. A last test repeats some conversions under locales with other separators, because
 * text written on one device must read the same on another.
 */
#include "framework/prefs/pref_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

namespace {

using game::PrefText;

TEST(PrefText, FormatsFloatsInGeneralFormWithSevenDigits) {
  // 12345678 has eight digits, so it is rounded to seven and gets an exponent, while 1234567 stays
  // plain. At the small end 0.0001 is still plain and 0.00001 is not.
  const std::pair<float, const char*> cases[] = {
      {1.5f, "1.5"},
      {1.0f / 3.0f, "0.3333333"},
      {0.1f, "0.1"},
      {100.0f, "100"},
      {0.0f, "0"},
      {-2.5f, "-2.5"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {3.4028235e38f, "3.402823E+38"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(PrefText::FormatFloat(value), text) << value;
}

TEST(PrefText, ParsesFloatsLikeTheStandardFloatParse) {
  // Commas between digits before the point are simply dropped, wherever they stand, so "1,5" is
  // 15. A leading comma or one after the point is refused below.
  const std::pair<const char*, float> accepted[] = {
      {"1.5", 1.5f},         {" 2.25\t", 2.25f},     {"1,000.5", 1000.5f}, {"1,5", 15.0f},
      {"-1e3", -1000.0f},    {"+.5", 0.5f},          {"5.", 5.0f},         {"1E-05", 0.00001f},
      {"0.3333333", 0.3333333f}, {"3.402823E+38", 3.402823e38f}, {"Infinity", INFINITY},
      {"-infinity", -INFINITY}, {"1E-40", 1e-40f},  {"-0", -0.0f},
  };
  for (auto [text, value] : accepted) {
    auto parsed = PrefText::ParseFloat(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, value) << text;
  }
  // NaN never equals itself, so it cannot go in the table. The fallback of 0 makes a refusal fail
  // the check.
  EXPECT_TRUE(std::isnan(PrefText::ParseFloat("NaN").value_or(0)));
  for (const char* text : {"", " ", ".", "abc", ",5", "1.5.2", "1.5x", "1e", "1e+", "1 5", "0x10", "1e39", "1.0,5",
                           "--1", "nan(1)", "inf"})
    EXPECT_FALSE(PrefText::ParseFloat(text)) << text;
}

TEST(PrefText, FloatsRoundTripAtSevenDigits) {
  for (float value : {0.1f, 0.75f, 123.456f, -0.001f, 9999999.0f, 1e-7f, 6.02e23f}) {
    auto back = PrefText::ParseFloat(PrefText::FormatFloat(value));
    ASSERT_TRUE(back);
    EXPECT_NEAR(*back, value, std::fabs(value) * 1e-6f) << value;
  }
}

TEST(PrefText, IntsAndBools) {
  EXPECT_EQ(PrefText::FormatInt(0), "0");
  EXPECT_EQ(PrefText::FormatInt(-42), "-42");
  EXPECT_EQ(PrefText::FormatInt(std::numeric_limits<int>::min()), "-2147483648");
  const std::pair<const char*, int> ints[] = {
      {"42", 42}, {" -7 ", -7}, {"+5", 5}, {"007", 7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
  };
  for (auto [text, value] : ints) EXPECT_EQ(PrefText::ParseInt(text), value) << text;
  // One past either end of the int range is refused, not wrapped or clamped.
  for (const char* text : {"", "-", "abc", "1.0", "1,000", "1 2", "2147483648", "-2147483649", "99999999999999999999"})
    EXPECT_FALSE(PrefText::ParseInt(text)) << text;

  EXPECT_EQ(PrefText::FormatBool(true), "True");
  EXPECT_EQ(PrefText::FormatBool(false), "False");
  for (const char* text : {"True", "TRUE", "true", " true ", "\ttRuE\n"}) EXPECT_EQ(PrefText::ParseBool(text), true) << text;
  for (const char* text : {"False", "false", " FALSE"}) EXPECT_EQ(PrefText::ParseBool(text), false) << text;
  // The explicit length keeps the two null characters in the view; a plain C string would end
  // before them.
  EXPECT_EQ(PrefText::ParseBool(std::string_view("True\0\0", 6)), true);
  // EXPECT_FALSE on the optional asks whether it is empty, so a parsed false would fail here.
  for (const char* text : {"yes", "1", "", "tru e", "Truee"}) EXPECT_FALSE(PrefText::ParseBool(text)) << text;
}

// A player's locale with a decimal comma must not change what is written or read.
TEST(PrefText, IgnoresTheLocale) {
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: 1234567 would come out as "1.234.567" if the locale were used.
    std::string do_grouping() const override { return "\3"; }
  };
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
  const char* cLocale = nullptr;
  // setlocale returns null for a locale that is not installed, so the first available one is
  // taken.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU.UTF-8"})
    if ((cLocale = std::setlocale(LC_ALL, name))) break;
  EXPECT_EQ(PrefText::FormatFloat(1234.5f), "1234.5");
  EXPECT_EQ(PrefText::ParseFloat("1234.5"), 1234.5f);
  EXPECT_EQ(PrefText::FormatInt(1234567), "1234567");
  std::setlocale(LC_ALL, "C");
  std::locale::global(previous);
  if (!cLocale) std::printf("(no comma C locale installed; checked the C++ global locale only)\n");
}

}  // namespace

#pragma once
// PrefText: the text forms of preference values, the same on every machine and in every locale
// ("." decimal separator, no group separators when writing). Parsing accepts what the matching
// standard parse accepts and reports failure with nullopt.
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct PrefText {
  // "True" / "False".
  static std::string FormatBool(bool value);
  // The words true and false in any letter case, surrounding white space ignored.
  static std::optional<bool> ParseBool(std::string_view text);

  // Plain digits with a leading "-" when negative.
  static std::string FormatInt(int value);
  // Optional surrounding white space and leading sign, then digits; out of range fails.
  static std::optional<int> ParseInt(std::string_view text);

  // General format with at most 7 significant digits: 1.5, 0.3333333, 1E+07, 1E-05, NaN,
  // Infinity, -Infinity.
  static std::string FormatFloat(float value);
  // Optional white space and sign, digits with "," group separators in the whole part, an
  // optional "." fraction and exponent; or NaN / Infinity. Too large a value fails.
  static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace game

/*
 * Formats bool, int and float values as text and parses them back. The parsers trim white space,
 * check the text by hand and return nullopt when characters are left over. ParseFloat also
 * rebuilds what it accepted as a plain number, which std::from_chars then converts. No state is
 * kept between calls.
 */
#include "framework/prefs/pref_text.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>

#include "framework/util/text_chars.h"

namespace game {

namespace {

using text::IsDigit;
using text::IsWhite;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

using text::EqualsIgnoreCase;

}  // namespace

std::string PrefText::FormatBool(bool value) { return value ? "True" : "False"; }

std::optional<bool> PrefText::ParseBool(std::string_view text) {
  // Trailing NUL characters are white space to the standard parse as well.
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  text = Trim(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

std::string PrefText::FormatInt(int value) {
  // Large enough for any int: the longest, -2147483648, has 11 characters.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<int> PrefText::ParseInt(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (!IsDigit(c)) return std::nullopt;
  long long magnitude = 0;
  for (char c : text) {
    magnitude = magnitude * 10 + (c - '0');
    // Tested per digit so that a long run of digits cannot overflow magnitude. 2147483648 itself
    // passes, since it is valid with a minus sign; the check after the loop turns it down without
    // one.
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  long long value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

std::string PrefText::FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  // Like printf's %.7g (trailing zeros dropped, exponent of at least two digits), without the locale.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  std::string out(buffer, result.ptr);
  // to_chars writes a small "e", as in 1e+07; NaN and infinity have already returned.
  if (auto e = out.find('e'); e != std::string::npos) out[e] = 'E';
  return out;
}

std::optional<float> PrefText::ParseFloat(std::string_view text) {
  text = Trim(text);
  // from_chars takes neither a leading "+" nor group separators, so clean collects the text
  // without them: "+1,234.5" becomes "1234.5".
  std::string clean;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') clean += '-';
    ++i;
  }
  std::string_view rest = text.substr(i);
  if (EqualsIgnoreCase(rest, "NaN")) return std::numeric_limits<float>::quiet_NaN();
  // clean holds a "-" or nothing at this point, so it tells the sign.
  if (EqualsIgnoreCase(rest, "Infinity"))
    return clean.empty() ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();

  // Counts whole and fraction digits together: ".5" and "5." pass, a lone "." does not.
  int digits = 0;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      clean += text[i];
      ++digits;
    } else if (text[i] == ',' && digits > 0) {
      // A group separator, allowed after a digit of the whole part.
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    clean += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) clean += text[i];
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead with j; an "e" without digits, as in "1e+", fails the whole text rather than
    // ending the number early.
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    size_t firstDigit = j;
    while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
    if (j == firstDigit) return std::nullopt;
    clean += exponent;
    i = j;
  }
  // Whatever the steps above did not take, such as the "x" in "1.5x" or a comma in the fraction,
  // is an error.
  if (i != text.size()) return std::nullopt;

  const char* begin = clean.data();
  const char* end = begin + clean.size();
  float value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc() && ptr == end) return value;
  if (ec != std::errc::result_out_of_range) return std::nullopt;
  // Out of range is either too large (a failure) or below the normal range: those values round
  // to a subnormal or to zero.
  double wide = 0;
  auto [widePtr, wideEc] = std::from_chars(begin, end, wide);
  if ((wideEc == std::errc() || wideEc == std::errc::result_out_of_range) && widePtr == end &&
      std::fabs(wide) < FLT_MIN)
    return static_cast<float>(wide);
  return std::nullopt;
}

}  // namespace game

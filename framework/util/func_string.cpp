#include "framework/util/func_string.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "framework/util/text_chars.h"
#include "framework/util/utf8.h"

namespace game {

namespace {

using text::IsDigit;
using text::IsWhite;

void SkipWhite(std::string_view s, size_t& i) {
  while (i < s.size() && IsWhite(s[i])) ++i;
}

// After the number: white space, then nothing but NUL characters (which the parser tolerates).
bool OnlyTrailingSpace(std::string_view s, size_t i) {
  SkipWhite(s, i);
  while (i < s.size() && s[i] == '\0') ++i;
  return i == s.size();
}

using text::EqualsIgnoreCase;

// "Infinity" and "NaN" with an optional sign, surrounded by white space.
bool ParseSymbol(std::string_view s, float& out) {
  size_t b = 0, e = s.size();
  while (b < e && IsWhite(s[b])) ++b;
  while (e > b && (IsWhite(s[e - 1]) || s[e - 1] == '\0')) --e;
  std::string_view t = s.substr(b, e - b);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (EqualsIgnoreCase(t, "Infinity")) {
    out = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return true;
  }
  if (EqualsIgnoreCase(t, "NaN")) {
    out = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsReserved(unsigned char c) {
  switch (c) {
    case '@': case '&': case ';': case ':': case '<': case '>': case '=': case '?': case '"':
    case '\'': case '/': case '\\': case '!': case '#': case '%': case '+': case '$': case ',':
    case '{': case '}': case '|': case '^': case '[': case ']': case '`':
      return true;
    default:
      return false;
  }
}

// At least two digits, the sign in front (as the platform's "D2" format writes negatives).
std::string TwoDigits(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
  return buf;
}

}  // namespace

int KivFuncString::ParseInt(std::string_view s) {
  // Level texts are mostly one-digit flags.
  if (s.size() == 1 && IsDigit(s[0])) return s[0] - '0';
  size_t i = 0;
  SkipWhite(s, i);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  size_t digitsFrom = i;
  int64_t value = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > int64_t{1} << 31) return 0;
  }
  if (i == digitsFrom || !OnlyTrailingSpace(s, i)) return 0;
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(value);
}

namespace {
// A plain decimal of at most 19 digits as an integer and a count of decimals: the exact value is
// mantissa / 10^decimals. False for anything else.
bool SplitPlainDecimal(std::string_view s, bool& negative, uint64_t& mantissa, int& decimals) {
  size_t i = 0;
  negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  mantissa = 0;
  decimals = 0;
  int digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      if (++digits > 19) return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      decimals += point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

// "[-]digits[.digits]" as it stands needs no normalising: the common case, read without a copy.
// Level texts hold thousands of short times, so those that a double quotient rounds exactly are
// computed directly (both operands exact, one correctly rounded division); the rest go through
// from_chars.
bool ParsePlainDecimal(std::string_view s, float& out) {
  bool negative = false;
  uint64_t mantissa = 0;
  int decimals = 0;
  if (!SplitPlainDecimal(s, negative, mantissa, decimals)) return false;
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (mantissa <= (uint64_t{1} << 53) && decimals <= 22) {
    const double exact = static_cast<double>(mantissa) / kPow10[decimals];
    // Rounding to double and then to float is right unless the double landed exactly halfway
    // between two floats (29 dropped bits of 1000...0).
    uint64_t bits = 0;
    std::memcpy(&bits, &exact, sizeof bits);
    if ((bits & ((uint64_t{1} << 29) - 1)) != (uint64_t{1} << 28)) {
      const float value = static_cast<float>(exact);
      out = negative ? -value : value;
      return true;
    }
  }
  const size_t sign = negative ? 1 : 0;
  auto [ptr, ec] = std::from_chars(s.data() + sign, s.data() + s.size(), out, std::chars_format::general);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  if (negative) out = -out;
  return true;
}
}  // namespace

float KivFuncString::ParseFloat(std::string_view s) {
  if (float plain = 0; ParsePlainDecimal(s, plain)) return plain;
  // Normalise to "[-]digits[.digits][e[-]digits]" and let from_chars round it correctly.
  std::string number;
  size_t i = 0;
  SkipWhite(s, i);
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') number += '-';
    ++i;
  }
  bool digits = false, point = false;
  // Decimal exponent of the first significant digit, to tell overflow from underflow.
  long long magnitude = 0;
  bool significant = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      digits = true;
      number += c;
      if (c != '0' && !significant) significant = true;
      if (significant && !point) ++magnitude;
      if (!significant && point) --magnitude;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else if (c == ',' && digits && !point) {
      // a group separator: ignored
    } else {
      break;
    }
  }
  float result = 0;
  if (!digits) return ParseSymbol(s, result) ? result : 0.0f;
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    bool negativeExponent = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
    if (j < s.size() && IsDigit(s[j])) {
      number += 'e';
      if (negativeExponent) number += '-';
      for (; j < s.size() && IsDigit(s[j]); ++j) {
        number += s[j];
        if (exponent < 1000000000LL) exponent = exponent * 10 + (s[j] - '0');
      }
      if (negativeExponent) exponent = -exponent;
      i = j;
    }
  }
  if (!OnlyTrailingSpace(s, i)) return ParseSymbol(s, result) ? result : 0.0f;

  bool negative = number[0] == '-';
  const char* first = number.data() + (negative ? 1 : 0);
  auto [ptr, ec] = std::from_chars(first, number.data() + number.size(), result, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    bool overflow = significant && magnitude + exponent > 0;
    result = overflow ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (ec != std::errc() || ptr != number.data() + number.size()) {
    return 0.0f;
  }
  return negative ? -result : result;
}

std::string KivFuncString::UnescapeString(std::string_view s) {
  std::string bytes;
  bytes.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  return DecodeUtf8Lossy(bytes);
}

std::string KivFuncString::PercentEncode(std::string_view s, PercentCode (*code)(unsigned char)) {
  static constexpr char kLower[] = "0123456789abcdef";
  static constexpr char kUpper[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    const PercentCode how = code(c);
    if (how == PercentCode::Keep) {
      out += ch;
      continue;
    }
    const char* hex = how == PercentCode::Upper ? kUpper : kLower;
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::string KivFuncString::EscapeString(std::string_view s) {
  return PercentEncode(s, [](unsigned char c) {
    if (c == '.') return PercentCode::Upper;
    return c == ' ' || c < 32 || c > 126 || IsReserved(c) ? PercentCode::Lower : PercentCode::Keep;
  });
}

std::string KivFuncString::SecondToString(float time) {
  if (!std::isfinite(time)) return "00:00";
  // Far beyond any song; keeps the conversion to an integer defined.
  double clamped = std::fmax(std::fmin(static_cast<double>(time), 1e15), -1e15);
  auto total = static_cast<long long>(clamped);  // truncates toward zero
  long long hours = total / 3600;
  long long minutes = (total / 60) % 60;
  long long seconds = total % 60;
  if (hours >= 1) return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
  return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace game

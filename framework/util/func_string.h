#pragma once
// KivFuncString: number parsing with the invariant culture (never the C locale), form-URL
// decoding and encoding, and durations as clock text.
#include <string>
#include <string_view>

namespace game {

class KivFuncString {
 public:
  // A 32-bit integer: optional white space, optional sign, decimal digits, optional white space.
  // 0 when the text is anything else or out of range.
  static int ParseInt(std::string_view str);
  // A float: white space, sign, digits with "," group separators in the integer part, "." decimal
  // point, exponent; also "Infinity" and "NaN". Too large gives infinity, too small zero. 0 when the
  // text does not parse.
  static float ParseFloat(std::string_view str);
  // Form-URL decoding: "+" is a space, "%" and two hex digits one byte; the bytes read as UTF-8.
  static std::string UnescapeString(std::string_view str);
  // URL encoding with lower-case percent codes, then "+" as "%20" and "." as "%2E".
  static std::string EscapeString(std::string_view str);
  // How PercentEncode writes one byte: as it is, or as "%" and two hex digits of either case.
  enum class PercentCode { Keep, Lower, Upper };
  // Percent-encoding of every byte that code says to encode; the one encoder of URLs and texts.
  static std::string PercentEncode(std::string_view str, PercentCode (*code)(unsigned char));
  // "mm:ss", or "hh:mm:ss" (total hours) from one hour on; seconds truncated.
  static std::string SecondToString(float time);
};

}  // namespace game

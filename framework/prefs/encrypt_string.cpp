/*
 * Turns preference text into Base64 cipher text and back. Encrypt takes the text through UTF-16LE
 * bytes, block padding, DES-CBC and Base64; Decrypt runs the same steps backwards and gives up
 * with an empty string at the first check that fails. Both go through EnsureKey first, which loads
 * the shared static key and IV on demand and tries again on the next call while loading fails.
 */
#include "framework/prefs/encrypt_string.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace game {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::optional<std::array<uint8_t, 8>> ParseHex8(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  std::array<uint8_t, 8> bytes{};
  for (size_t i = 0; i < 16; ++i) {
    char c = text[i];
    int nibble = c >= '0' && c <= '9' ? c - '0'
                 : c >= 'a' && c <= 'f' ? c - 'a' + 10
                 : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                        : -1;
    if (nibble < 0) return std::nullopt;
    // The first digit of a pair is the high half: "1f" gives 0x01, then 0x01 << 4 | 0x0F = 0x1F.
    bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] << 4 | nibble);
  }
  return bytes;
}

// UTF-8 to UTF-16LE bytes; each byte of a malformed sequence becomes U+FFFD.
std::vector<uint8_t> Utf16LeBytes(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 2 + 8);
  auto unit = [&](char16_t u) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  };
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the sequence length; 0 marks a byte that cannot start
    // one, such as a stray continuation byte 0x80.
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) valid = false;
      cp = cp << 6 | (c & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects code points written in more bytes than they need (C0 80 decodes to 0, below the
    // two-byte minimum 0x80), those past U+10FFFF and encoded surrogates. kMinimum is indexed by
    // length, which is 1 to 4 while valid holds.
    if (valid && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      unit(static_cast<char16_t>(kReplacement));
      // Steps over one byte only, so a good character behind a broken one survives: E2 41 gives
      // U+FFFD and then "A".
      i += 1;
      continue;
    }
    if (cp >= 0x10000) {
      // A surrogate pair carries 20 bits, ten in each half: U+1F600 leaves 0xF600, which gives
      // 0xD83D and 0xDE00.
      cp -= 0x10000;
      unit(static_cast<char16_t>(0xD800 + (cp >> 10)));
      unit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      unit(static_cast<char16_t>(cp));
    }
    i += length;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16LE bytes to UTF-8; a lone surrogate or an odd last byte becomes U+FFFD.
std::string Utf8FromUtf16Le(const uint8_t* bytes, size_t size) {
  std::string out;
  out.reserve(size);
  size_t units = size / 2;
  auto at = [&](size_t i) { return static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8); };
  for (size_t i = 0; i < units; ++i) {
    char16_t u = at(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && at(i + 1) >= 0xDC00 && at(i + 1) <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (at(i + 1) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  if (size % 2) AppendUtf8(out, kReplacement);
  return out;
}

// Standard Base64 only: white space is skipped, the length must be a multiple of four and "="
// may only pad the end.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  if (compact.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  while (padding < compact.size() && padding < 2 && compact[compact.size() - 1 - padding] == '=') ++padding;
  // With at most two "=" counted as padding, a third one or one in the middle meets this check and
  // fails.
  for (size_t i = 0; i < compact.size() - padding; ++i) {
    char c = compact[i];
    bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!alphabet) return std::nullopt;
  }
  // An upper bound that ignores padding; the decoder puts the true count in length. Twelve
  // characters with one "=" reserve 9 bytes and yield 8.
  std::vector<uint8_t> out(BASE64_DECODE_LENGTH(compact.size()));
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), compact.size(), compact.data()) || !base64_decode_final(&ctx))
    return std::nullopt;
  out.resize(length);
  return out;
}

}  // namespace

std::string KivEncryptString::LoadKeyFromSettings() {
  // Cleared first and set again only after both values parse and the key is accepted, so a failed
  // reload leaves the cipher unconfigured even if an earlier load worked.
  _configured = false;
  std::array<uint8_t, 8>* targets[] = {&_key, &_iv};
  const char* names[] = {kKeySetting, kIvSetting};
  for (int i = 0; i < 2; ++i) {
    auto text = engine::Settings::String(names[i]);
    if (!text) return std::string("the setting \"") + names[i] + "\" is missing";
    auto bytes = ParseHex8(*text);
    if (!bytes) return std::string("the setting \"") + names[i] + "\" must be 16 hexadecimal digits";
    *targets[i] = *bytes;
  }
  // A trial key set-up: des_set_key returns 0 for a weak key. The context is dropped, and Encrypt
  // and Decrypt build their own from _key.
  des_ctx ctx;
  if (!des_set_key(&ctx, _key.data()))
    return std::string("the setting \"") + kKeySetting + "\" is a weak DES key; choose another";
  _configured = true;
  return "";
}

bool KivEncryptString::EnsureKey() {
  if (_configured) return true;
  std::string error = LoadKeyFromSettings();
  if (!error.empty()) engine::Log::Error("KivEncryptString: no cipher key: " + error);
  return _configured;
}

std::string KivEncryptString::Encrypt(std::string_view text) {
  if (!EnsureKey()) return std::string(text);
  std::vector<uint8_t> bytes = Utf16LeBytes(text);
  // Between 1 and 8, never 0, so Decrypt can rely on the last byte: "ab" is 4 bytes and gets four
  // bytes of value 4, while "abcd" fills a block and gets a whole block of 8s.
  size_t pad = DES_BLOCK_SIZE - bytes.size() % DES_BLOCK_SIZE;
  bytes.insert(bytes.end(), pad, static_cast<uint8_t>(pad));

  des_ctx ctx;
  des_set_key(&ctx, _key.data());
  std::array<uint8_t, 8> iv = _iv;  // cbc_encrypt advances the IV in place
  cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv.data(), bytes.size(),
              bytes.data(), bytes.data());
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), bytes.data());
  return out;
}

std::string KivEncryptString::Decrypt(std::string_view text) {
  if (!EnsureKey()) return "";
  auto bytes = DecodeBase64(text);
  if (!bytes || bytes->empty() || bytes->size() % DES_BLOCK_SIZE != 0) return "";

  des_ctx ctx;
  des_set_key(&ctx, _key.data());
  std::array<uint8_t, 8> iv = _iv;
  cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv.data(), bytes->size(),
              bytes->data(), bytes->data());
  size_t pad = bytes->back();
  // The data is at least 8 bytes long here, so a pad within 1 to 8 cannot take the size below
  // zero.
  if (pad < 1 || pad > DES_BLOCK_SIZE) return "";
  for (size_t i = bytes->size() - pad; i < bytes->size(); ++i)
    if ((*bytes)[i] != pad) return "";
  return Utf8FromUtf16Le(bytes->data(), bytes->size() - pad);
}

}  // namespace game

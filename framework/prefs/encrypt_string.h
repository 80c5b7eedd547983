#pragma once
// KivEncryptString: the string cipher of enciphered preferences. DES-CBC with PKCS #7 padding
// over the UTF-16LE bytes of the text, as standard Base64. The 8-byte key and IV are build
// configuration, read from the settings (16 hex digits each) and the same for every device.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class KivEncryptString {
 public:
  static constexpr const char* kKeySetting = "prefsCipherKey";
  static constexpr const char* kIvSetting = "prefsCipherIv";

  // Reads the key and IV from the settings. Returns "" when both are usable, else the reason;
  // start-up refuses to run without them.
  static std::string LoadKeyFromSettings();
  static bool configured() { return _configured; }

  // The cipher text of text; text itself when it cannot be enciphered.
  static std::string Encrypt(std::string_view text);
  // The text whose cipher text is text; "" when it is not one (bad Base64, length, padding, key).
  static std::string Decrypt(std::string_view text);

 private:
  static bool EnsureKey();

  static inline std::array<uint8_t, 8> _key{};
  static inline std::array<uint8_t, 8> _iv{};
  static inline bool _configured = false;
};

}  // namespace game

// Fuzzes the preference decipher path: a stored value, as read back from the store, through
// Base64, DES-CBC, the padding check and UTF-16LE, and then each typed preference's parse.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "framework/prefs/encrypt_string.h"
#include "framework/prefs/pref_text.h"
#include "fuzz/fuzz_check.h"

using game::KivEncryptString;
using game::PrefText;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Settings::Set(KivEncryptString::kKeySetting, "898EC173DDC70339");
  engine::Settings::Set(KivEncryptString::kIvSetting, "3F3A920A8F3FCA52");
  fuzz::Check(KivEncryptString::LoadKeyFromSettings().empty());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  const std::string_view stored(reinterpret_cast<const char*>(data), size);
  const std::string plain = KivEncryptString::Decrypt(stored);
  PrefText::ParseBool(plain);
  PrefText::ParseInt(plain);
  PrefText::ParseFloat(plain);
  // What deciphers enciphers back to a value that deciphers the same.
  if (!plain.empty()) fuzz::Check(KivEncryptString::Decrypt(KivEncryptString::Encrypt(plain)) == plain);
  return 0;
}

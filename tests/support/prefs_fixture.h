#pragma once
// Shared by the preference tests: a fixed test key for the cipher and a fresh in-memory store.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/prefs/preference_store.h"
#include "framework/prefs/encrypt_string.h"

namespace tt::test {

// The textbook DES-CBC key and IV, so expected cipher texts can be checked against any DES tool.
inline void UseTestCipherKey() {
  engine::Settings::Set(game::KivEncryptString::kKeySetting, "0123456789ABCDEF");
  engine::Settings::Set(game::KivEncryptString::kIvSetting, "1234567890ABCDEF");
  ASSERT_EQ(game::KivEncryptString::LoadKeyFromSettings(), "");
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestCipherKey();
    engine::PreferenceStore::OpenInMemory();
  }
  void TearDown() override { engine::PreferenceStore::Close(); }
};

}  // namespace tt::test

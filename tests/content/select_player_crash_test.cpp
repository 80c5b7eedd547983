// A character purchase killed part-way: a child process buys a character over the real store file
// and is killed (SIGKILL) just before its k-th write, for every k; the file must never show the
// coins taken without the character owned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_backend.h"
#include "framework/prefs/encrypt_string.h"
#include "framework/prefs/pref_text.h"
#include "screens/select_picker.h"
#include "screens/ui_select_player.h"
#include "songs/game_preferences.h"
#include "tests/content/game_state.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

using namespace game;

namespace {

// Each round forks a child that buys one character through a backend with a budget of writes; the
// parent waits for it, then reads the file through its own SQLite connection. The budget rises
// from 0 to 4, moving the kill one write later each round. The child reports only through the file
// and its exit status, so the parent does the checking. Two balances are legal: 1000 and 1000 -
// 600 = 400.
constexpr int kCoins = 1000, kPrice = 600;

// The file store, killing the process when its writes run out.
class KillingBackend final : public engine::PreferenceBackend {
 public:
  explicit KillingBackend(std::unique_ptr<engine::SqlitePreferenceBackend> file) : _file(std::move(file)) {}
  int writesLeft = -1;  // negative: never kill

  std::optional<std::string> Get(std::string_view key) override { return _file->Get(key); }
  bool Set(std::string_view key, std::string_view value) override {
    Spend();
    return _file->Set(key, value);
  }
  bool Delete(std::string_view key) override {
    Spend();
    return _file->Delete(key);
  }
  bool DeleteAll() override { return _file->DeleteAll(); }
  bool persistent() const override { return true; }

 private:
  // Runs before the forwarded call, so the write that finds 0 never reaches the file: with
  // writesLeft = 2, two writes pass and the third kills.
  void Spend() {
    if (writesLeft == 0) raise(SIGKILL);
    if (writesLeft > 0) --writesLeft;
  }
  std::unique_ptr<engine::SqlitePreferenceBackend> _file;
};

// _exit skips destructors and exit handlers, so the child does not tear down its copy of the
// parent's state, the temporary directory included. Codes 3 and 4 fail the parent's assertion.
[[noreturn]] void BuyAndDie(const std::filesystem::path& file, int writes) {
  tt::test::TestWorld tw;
  std::string error;
  auto sqlite = engine::SqlitePreferenceBackend::Open(file, error);
  if (!sqlite) _exit(3);
  auto backend = std::make_unique<KillingBackend>(std::move(sqlite));
  KillingBackend* killer = backend.get();
  engine::PreferenceStore::Use(std::move(backend));
  GamePreferences::CoinPlayer = std::make_unique<KivIntPref>("GamePref_CoinPlayer", kCoins, true);
  GamePreferences::PlayerRenderID = std::make_unique<KivIntPref>("GamePref_PlayerRenderID", 0, false);
  auto* picker = engine::GameObject::Create("Picker")->AddComponent<SelectPicker>();
  picker->PlayerRenderID = PlayerRenderID::Lion;
  picker->CoinUnlock = kPrice;
  picker->Initialize();
  // Armed last, so writes made during setup are not counted.
  killer->writesLeft = writes;
  _exit(UISelectPlayer::Purchase(*picker) ? 0 : 4);
}

struct Stored {
  int coins;
  bool owned;
  int inUse;
};

Stored Read(const std::filesystem::path& file) {
  std::string error;
  auto store = engine::SqlitePreferenceBackend::Open(file, error);
  EXPECT_TRUE(store) << error;
  const auto text = [&](const char* key, bool enciphered) {
    const std::string raw = store->Get(key).value_or("");
    return enciphered ? KivEncryptString::Decrypt(raw) : raw;
  };
  // Text that does not parse becomes -1, which is no legal balance, so the starting coins must
  // already be in the file when the first purchase write is killed.
  return {PrefText::ParseInt(text("GamePref_CoinPlayer", true)).value_or(-1),
          PrefText::ParseBool(text("PlayerRender_Unlock_2", true)).value_or(false),
          PrefText::ParseInt(text("GamePref_PlayerRenderID", false)).value_or(-1)};
}

}  // namespace

TEST(SelectPlayerCrash, AKillBetweenThePurchasesWritesNeverTakesTheCoinsWithoutTheCharacter) {
  // Set before the fork, so that the child enciphers and the parent deciphers with the same key.
  tt::test::UseTestCipherKey();
  tt::test::ForgetGameState();
  engine::PreferenceStore::Close();
  bool sawFreeCharacter = false, sawWholePurchase = false;
  // A purchase of n writes finishes only with a budget of at least n, so the upper bound must not
  // fall below its number of writes; sawWholePurchase checks that.
  for (int writes = 0; writes <= 4; ++writes) {
    tt::test::TempDir dir;
    const auto file = dir.path() / "prefs.db";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) BuyAndDie(file, writes);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "writes " << writes << ": " << status;
    const Stored s = Read(file);
    SCOPED_TRACE("killed before write " + std::to_string(writes));
    EXPECT_TRUE(s.coins == kCoins || s.coins == kCoins - kPrice) << s.coins;
    if (s.coins != kCoins) EXPECT_TRUE(s.owned) << "the coins went and the character did not come";
    // Owned at the full 1000 is the state between the two writes, reached only if the unlock is
    // stored before the payment.
    sawFreeCharacter = sawFreeCharacter || (s.owned && s.coins == kCoins);
    if (!killed) {
      EXPECT_TRUE(s.owned && s.coins == kCoins - kPrice && s.inUse == static_cast<int>(PlayerRenderID::Lion));
      sawWholePurchase = true;
    }
  }
  EXPECT_TRUE(sawFreeCharacter) << "no kill fell between the writes";
  EXPECT_TRUE(sawWholePurchase) << "the purchase never finished";
  GamePreferences::CoinPlayer.reset();
  GamePreferences::PlayerRenderID.reset();
}

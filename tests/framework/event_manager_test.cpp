/*
 * Checks the named event bus: callbacks are registered under a string, and an emission runs those
 * of exactly that string in registration order. An undelayed emission runs inside the EmitEvent
 * call and lets exceptions through, while a delayed one fires from a later frame and logs them.
 * The bus outlives each test and so do callbacks that captured test locals, so a name must not be
 * emitted again by another test.
 */
#include "framework/core/event_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/core/event_id.h"
#include "tests/support/test_world.h"

using game::KivEventManager;
using game::Payload;
using Log = std::vector<std::string>;

namespace {

struct Listener : engine::Behaviour {
  // Must be set before the first emission, because OnCoin writes through it without a check.
  Log* log = nullptr;
  void OnCoin(const Payload& p) { log->push_back("coin " + std::to_string(game::PayloadAs<int>(p, -1))); }
};

// Each test uses names of its own: the bus is process-wide and never cleared.
std::string Name(const char* test) { return std::string("Test_") + test; }

}  // namespace

TEST(EventManager, EmittingBeforeAnyoneListensDoesNothingAndCreatesNoList) {
  tt::test::TestWorld tw;
  Log log;
  auto name = Name("early");
  KivEventManager::EmitEvent(name, Payload(1));
  // Emitting under an unknown name leaves no empty list behind, and the value 1 is not replayed to
  // the listener that registers afterwards.
  EXPECT_FALSE(KivEventManager::HasList(name));
  auto* l = engine::GameObject::Create("l")->AddComponent<Listener>();
  l->log = &log;
  KivEventManager::StartListening(name, l, &Listener::OnCoin);
  EXPECT_TRUE(log.empty());
  KivEventManager::EmitEvent(name, Payload(5));
  EXPECT_EQ(log, (Log{"coin 5"}));
}

TEST(EventManager, DuplicatesCallTwiceAndStopListeningRemovesEveryCopy) {
  tt::test::TestWorld tw;
  Log log;
  auto name = Name("dups");
  auto* l = engine::GameObject::Create("l")->AddComponent<Listener>();
  l->log = &log;
  KivEventManager::StartListening(name, l, &Listener::OnCoin);
  KivEventManager::StartListening(name, l, &Listener::OnCoin);
  KivEventManager::EmitEvent(name, Payload(1));
  EXPECT_EQ(log, (Log{"coin 1", "coin 1"}));
  // A single call drops both registrations; if one were left, the next emission would add a third
  // entry.
  KivEventManager::StopListening(name, l, &Listener::OnCoin);
  KivEventManager::EmitEvent(name, Payload(2));
  EXPECT_EQ(log.size(), 2u);
  KivEventManager::StopListening(Name("never-listened"), l, &Listener::OnCoin);  // nothing
}

TEST(EventManager, ListenersOfDestroyedOwnersAreSkipped) {
  tt::test::TestWorld tw;
  Log log;
  auto name = Name("destroyed");
  auto* gone = engine::GameObject::Create("gone")->AddComponent<Listener>();
  auto* kept = engine::GameObject::Create("kept")->AddComponent<Listener>();
  gone->log = kept->log = &log;
  KivEventManager::StartListening(name, gone, &Listener::OnCoin);
  KivEventManager::StartListening(name, kept, &Listener::OnCoin);
  // The listener is never unregistered by hand. The owner passed to StartListening lets the bus
  // skip it, so "coin 3" appears once, from the kept one.
  engine::DestroyImmediate(gone->gameObject());
  KivEventManager::EmitEvent(name, Payload(3));
  EXPECT_EQ(log, (Log{"coin 3"}));
}

TEST(EventManager, ChangesDuringAnEmissionCountFromTheNextOne) {
  tt::test::TestWorld tw;
  Log log;
  auto name = Name("reentrant");
  // Each run of this callback registers one more listener. The first emission logs "first" alone;
  // the second logs "first" and the one added earlier, but not the one it adds itself.
  KivEventManager::StartListening(name, nullptr, [&](const Payload&) {
    log.push_back("first");
    KivEventManager::StartListening(name, nullptr, [&](const Payload&) { log.push_back("added"); });
  });
  KivEventManager::EmitEvent(name);
  EXPECT_EQ(log, (Log{"first"}));
  KivEventManager::EmitEvent(name);
  EXPECT_EQ(log, (Log{"first", "first", "added"}));
}

TEST(EventManager, AFormedNameReachesOnlyItsExactListeners) {
  tt::test::TestWorld tw;
  Log log;
  std::string bare(game::KivEventID::Song_UnlockSong);
  KivEventManager::StartListening(bare, nullptr, [&](const Payload&) { log.push_back("bare"); });
  KivEventManager::StartListening(bare + "Neon", nullptr, [&](const Payload& p) {
    log.push_back(std::string("neon ") + (game::PayloadAs<bool>(p) ? "true" : "false"));
  });
  KivEventManager::EmitEvent(bare + "Neon", Payload(true));
  KivEventManager::EmitEvent(bare + "neon", Payload(true));  // names are case-sensitive
  EXPECT_EQ(log, (Log{"neon true"}));
}

TEST(EventManager, DelayedEmissions) {
  struct Case {
    float delay;
    int framesUntilCalled;  // at 1 ms per frame; 0 = called inside EmitEvent
  };
  // 0.0015 s truncates to 1 ms.
  for (const Case& c : {Case{0, 0}, Case{-1, 0}, Case{0.0015f, 1}, Case{0.010f, 10}}) {
    int calls = 0;
    tt::test::TestWorld tw;
    // The delay is part of the name so that each case has its own list. Otherwise a later case
    // would also call the lambda of an earlier one, whose counter no longer exists.
    auto name = Name("delayed") + std::to_string(c.delay);
    KivEventManager::StartListening(name, nullptr, [&](const Payload&) { ++calls; });
    KivEventManager::EmitEvent(name, c.delay);
    int frames = 0;
    // The limit of 100 frames turns an emission that never fires into a failed check instead of an
    // endless loop.
    while (calls == 0 && frames < 100) {
      // At 1 ms per frame the frame count equals the delay in milliseconds, so 0.010 s takes 10
      // frames. Zero and negative delays have already fired, and the loop is not entered.
      tw.Step(0.001);
      ++frames;
    }
    EXPECT_EQ(calls, 1) << c.delay;
    EXPECT_EQ(frames, c.framesUntilCalled) << c.delay;
  }
}

TEST(EventManager, ADelayedEmissionUsesTheListenersOfWhenItFiresAndLogsFailures) {
  tt::test::TestWorld tw;
  Log log;
  auto name = Name("delayed-late");
  KivEventManager::EmitEvent(name, 0.01f);  // nobody listens yet: dropped for good
  KivEventManager::StartListening(name, nullptr, [&](const Payload&) { throw std::runtime_error("listener failed"); });
  // Registered after the throwing listener, so it would run second; the log stays empty because
  // the exception ends that emission first.
  KivEventManager::StartListening(name, nullptr, [&](const Payload&) { log.push_back("second"); });
  engine::LogCapture capture;
  KivEventManager::EmitEvent(name, Payload(1), 0.01f);
  KivEventManager::StartListening(Name("x"), nullptr, [](const Payload&) {});
  // Twenty frames of 1 ms are well past the 10 ms delay.
  tw.Steps(20, 0.001);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "listener failed"));
  EXPECT_TRUE(log.empty());  // the failure stops the rest of that emission
  EXPECT_THROW(KivEventManager::EmitEvent(name), std::runtime_error);  // undelayed: it propagates
}

/*
 * Checks how SDL window and application events translate to lifecycle events, and how posting
 * those events drives the away() flag and the listeners. The translation is tested on hand-built
 * events; the flag and listener tests fetch the service from a TestWorld and call Post directly,
 * so no SDL window is involved.
 */
#include "engine/platform/app_lifecycle.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/platform/sdl_app_events.h"
#include "tests/support/test_world.h"

namespace {

using engine::AppEvent;

SDL_Event WindowEvent(Uint8 event) {
  // Value initialization zeroes the fields that are not set here, so the mapping never reads
  // indeterminate data.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

SDL_Event AppTypeEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(AppLifecycle, SdlEventsMapToLifecycleEventsAndNothingElseDoes) {
  // The last three rows must give no event: two window events with no lifecycle meaning and one
  // event that is not a window event.
  const std::pair<SDL_Event, std::optional<AppEvent>> cases[] = {
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), AppEvent::FocusLost},
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), AppEvent::FocusGained},
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), AppEvent::Minimised},
      {WindowEvent(SDL_WINDOWEVENT_RESTORED), AppEvent::Restored},
      {AppTypeEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent::Background},
      {AppTypeEvent(SDL_APP_DIDENTERFOREGROUND), AppEvent::Foreground},
      {WindowEvent(SDL_WINDOWEVENT_RESIZED), std::nullopt},
      {WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), std::nullopt},
      {AppTypeEvent(SDL_KEYDOWN), std::nullopt},
  };
  for (const auto& [event, expected] : cases) EXPECT_EQ(engine::ToAppEvent(event), expected) << event.type;
}

TEST(AppLifecycle, AwayUntilEveryLeaveIsUndone) {
  tt::test::TestWorld tw;
  auto& lifecycle = tw.world().Service<engine::AppLifecycle>();
  std::vector<std::pair<AppEvent, bool>> seen;  // the event and away() as listeners see it
  // away() is read inside the callback, which proves that the flag is updated before listeners are
  // told.
  lifecycle.AddListener([&](AppEvent e) { seen.emplace_back(e, lifecycle.away()); });
  EXPECT_FALSE(lifecycle.away());
  for (AppEvent e : {AppEvent::FocusLost, AppEvent::Minimised, AppEvent::Restored, AppEvent::FocusGained,
                     AppEvent::Background, AppEvent::FocusLost, AppEvent::Foreground, AppEvent::FocusGained})
    lifecycle.Post(e);
  // Focus, minimising and background count separately. Restored leaves away() true because focus
  // is still lost, and Foreground does the same in the second round; the final FocusGained of each
  // round clears the last reason.
  const std::vector<std::pair<AppEvent, bool>> expected = {
      {AppEvent::FocusLost, true},  {AppEvent::Minimised, true},   {AppEvent::Restored, true},
      {AppEvent::FocusGained, false}, {AppEvent::Background, true}, {AppEvent::FocusLost, true},
      {AppEvent::Foreground, true}, {AppEvent::FocusGained, false},
  };
  EXPECT_EQ(seen, expected);
}

TEST(AppLifecycle, AListenerRemovedDuringAPostIsNotCalled) {
  tt::test::TestWorld tw;
  auto& lifecycle = tw.world().Service<engine::AppLifecycle>();
  int second = 0, calls = 0;
  // The id is captured by reference because it is assigned only on the next line. The first Post
  // removes the second listener before its turn comes; the second Post removes an id that is
  // already gone, which must do no harm.
  lifecycle.AddListener([&](AppEvent) { lifecycle.RemoveListener(second); });
  second = lifecycle.AddListener([&](AppEvent) { ++calls; });
  lifecycle.Post(AppEvent::FocusLost);
  lifecycle.Post(AppEvent::FocusGained);
  EXPECT_EQ(calls, 0);
}

}  // namespace

/*
 * Turns SDL's window and mobile events into the game's lifecycle events. A window listener passes
 * each pumped SDL event through the translation, and those with a match are posted to the world's
 * AppLifecycle.
 */
#include "engine/platform/sdl_app_events.h"

#include <SDL.h>

#include "engine/platform/window.h"

namespace engine {

std::optional<AppEvent> ToAppEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: return AppEvent::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED: return AppEvent::FocusGained;
        case SDL_WINDOWEVENT_MINIMIZED: return AppEvent::Minimised;
        case SDL_WINDOWEVENT_RESTORED: return AppEvent::Restored;
        default: return std::nullopt;
      }
    case SDL_APP_WILLENTERBACKGROUND: return AppEvent::Background;
    case SDL_APP_DIDENTERFOREGROUND: return AppEvent::Foreground;
    default: return std::nullopt;
  }
}

int ForwardAppEvents(Window& window, World& world) {
  // The listener holds a reference to world and looks the service up per matching event, so other
  // events cost only the switch.
  return window.AddListener([&world](const SDL_Event& e) {
    if (auto event = ToAppEvent(e)) world.Service<AppLifecycle>().Post(*event);
  });
}

}  // namespace engine

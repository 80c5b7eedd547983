#pragma once
// SDL's window focus/minimise and mobile background events as AppEvents.
#include <optional>

#include "engine/platform/app_lifecycle.h"

union SDL_Event;

namespace engine {

class Window;

// The AppEvent an SDL event stands for; nullopt for every other event.
std::optional<AppEvent> ToAppEvent(const SDL_Event& e);

// Posts window's lifecycle events to world's AppLifecycle; world must outlive the window's pumps
// (remove the returned listener id otherwise).
int ForwardAppEvents(Window& window, World& world);

}  // namespace engine

/*
 * Keeps the focus, minimise and background flags and passes each posted event on to the listeners.
 * Post changes the flag first, so a listener that asks for the state already sees the new one. The
 * three flags are independent: regaining focus does not clear the minimised one.
 */
#include "engine/platform/app_lifecycle.h"

#include <algorithm>

namespace engine {

const char* ToString(AppEvent event) {
  switch (event) {
    case AppEvent::FocusLost: return "FocusLost";
    case AppEvent::FocusGained: return "FocusGained";
    case AppEvent::Minimised: return "Minimised";
    case AppEvent::Restored: return "Restored";
    case AppEvent::Background: return "Background";
    case AppEvent::Foreground: return "Foreground";
  }
  return "?";
}

int AppLifecycle::AddListener(Listener listener) {
  _listeners.emplace_back(_nextId, std::move(listener));
  // Ids count up and are not reused after a removal, so an old id cannot remove a newer listener.
  return _nextId++;
}

void AppLifecycle::RemoveListener(int id) {
  std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void AppLifecycle::Post(AppEvent event) {
  switch (event) {
    case AppEvent::FocusLost: _focused = false; break;
    case AppEvent::FocusGained: _focused = true; break;
    case AppEvent::Minimised: _minimised = true; break;
    case AppEvent::Restored: _minimised = false; break;
    case AppEvent::Background: _background = true; break;
    case AppEvent::Foreground: _background = false; break;
  }
  // Over a copy, as a listener may add or remove listeners; one removed meanwhile is skipped.
  const auto listeners = _listeners;
  // A listener added during this loop is not in the copy and first hears the next event.
  for (const auto& listener : listeners) {
    const auto id = listener.first;
    if (std::any_of(_listeners.begin(), _listeners.end(), [id](const auto& l) { return l.first == id; }))
      listener.second(event);
  }
}

}  // namespace engine

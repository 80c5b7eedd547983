#pragma once
// AppLifecycle: the application's focus, minimise and background events, one service per world.
// A front end posts what its platform reports (the SDL window: see sdl_app_events.h); game code
// listens without knowing where the events come from, and tests post them directly.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine {

enum class AppEvent { FocusLost, FocusGained, Minimised, Restored, Background, Foreground };

const char* ToString(AppEvent event);

class AppLifecycle : public WorldService {
 public:
  explicit AppLifecycle(World&) {}

  using Listener = std::function<void(AppEvent)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);

  // Updates the state below, then tells every listener, in the order they were added.
  void Post(AppEvent event);

  bool focused() const { return _focused; }
  bool minimised() const { return _minimised; }
  bool inBackground() const { return _background; }
  // The player is not looking at the game: it lost focus, is minimised or in the background.
  bool away() const { return !_focused || _minimised || _background; }

 private:
  bool _focused = true, _minimised = false, _background = false;
  int _nextId = 1;
  std::vector<std::pair<int, Listener>> _listeners;
};

}  // namespace engine

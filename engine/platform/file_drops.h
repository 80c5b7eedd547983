#pragma once
// FileDrops: files the player drops on the window, one service per world. A front end posts the
// paths its platform reports (the SDL window: ForwardFileDrops); game code listens without
// knowing where they come from, and tests post them directly.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class FileDrops : public WorldService {
 public:
  explicit FileDrops(World&) {}

  using Listener = std::function<void(const std::string& path)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);

  // Tells every listener, in the order they were added.
  void Post(const std::string& path);

 private:
  int _nextId = 1;
  std::vector<std::pair<int, Listener>> _listeners;
};

class Window;
// Posts the window's SDL_DROPFILE events to world's FileDrops; returns the window listener's id.
int ForwardFileDrops(Window& window, World& world);

}  // namespace engine

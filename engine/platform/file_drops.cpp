#include "engine/platform/file_drops.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/window.h"

namespace engine {

int FileDrops::AddListener(Listener listener) {
  _listeners.emplace_back(_nextId, std::move(listener));
  return _nextId++;
}

void FileDrops::RemoveListener(int id) {
  std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void FileDrops::Post(const std::string& path) {
  // Over a copy, as a listener may add or remove listeners; one removed meanwhile is skipped.
  const auto listeners = _listeners;
  for (const auto& [id, fn] : listeners)
    if (std::ranges::any_of(_listeners, [id](const auto& l) { return l.first == id; })) fn(path);
}

int ForwardFileDrops(Window& window, World& world) {
  return window.AddListener([&world](const SDL_Event& e) {
    if (e.type == SDL_DROPFILE && e.drop.file) world.Service<FileDrops>().Post(e.drop.file);
  });
}

}  // namespace engine

#pragma once
// UiAutomation: what scripts and tests see of the interface. The log prints a line per screen
// shown or hidden ("ui: show UIHome") and per accepted click ("ui: click UIHome/PlayButton"),
// flushed at once. The tree file holds the screen stack (bottom first) and every visible
// interactable widget with its label's text and its rectangle in window pixels, origin top-left:
//   {"screens": [...], "widgets": [{"path": "...", "text": "...", "rect": [x, y, w, h]}, ...],
//    "focus": "..."}
// where focus is the path of the widget the keyboard or controller focus shows on ("" when none).
// It is rewritten (write, then rename) at the end of every frame in which it changed. Paths are
// object names joined by "/" from the screen down.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/world.h"

namespace engine {
class GameObject;
}

namespace game {

class KivBaseUI;

class UiAutomation final : public engine::WorldService {
 public:
  explicit UiAutomation(engine::World& world);

  // Where log lines go; nullptr turns the log off.
  static void SetLog(std::FILE* out);
  // Starts keeping the tree file of this world at path.
  void SetTreeFile(std::filesystem::path path);

  static void ScreenChanged(const KivBaseUI& screen, bool shown);
  // The tree as it stands, as written to the file.
  std::string TreeJson() const;
  // The object names from its screen (or, outside any screen, from its canvas) down to object.
  static std::string PathOf(const engine::GameObject* object);

 private:
  void WriteTreeIfChanged();

  engine::World& _world;
  std::filesystem::path _treePath;
  std::string _lastTree;
};

}  // namespace game

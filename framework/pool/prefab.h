#pragma once
// KivPrefab: a template of scene objects. The engine cannot copy arbitrary components, so a
// template is the function that builds one copy (as scene builders do) plus the copies' name.
#include <functional>
#include <string>

#include "engine/core/game_object.h"

namespace game {

struct KivPrefab {
  std::string Name;
  // Builds one copy under parent and returns its root.
  std::function<engine::GameObject*(engine::GameObject* parent)> Build;

  explicit operator bool() const { return static_cast<bool>(Build); }
  // One new copy under parent, named exactly Name; nullptr when the template builds nothing.
  engine::GameObject* Copy(engine::GameObject* parent) const {
    if (!Build) return nullptr;
    engine::GameObject* copy = Build(parent);
    if (copy) copy->name = Name;
    return copy;
  }
};

}  // namespace game

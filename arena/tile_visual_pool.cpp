/*
 * Lends tile visuals and keeps the idle ones under one inactive holder. Take reuses the visual
 * returned last or builds another, and Return resets it and puts it back on the idle list. Prepare
 * must come first: Make needs its prefab and owner, and Return ignores a visual when there is no
 * holder.
 */
#include "arena/tile_visual_pool.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

void TileVisualPool::Prepare(engine::GameObject* owner, Prefab prefab, int count) {
  _prefab = std::move(prefab);
  _owner = owner;
  _idle.clear();
  _made = 0;
  if (!_holder && owner) {
    _holder = engine::GameObject::Create("Tile Visuals", owner);
    _holder->SetActive(false);
  }
  _idle.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    if (TileVisual* v = Make()) _idle.push_back(v);
}

TileVisual* TileVisualPool::Make() {
  if (!_prefab || !_owner) return nullptr;
  TileVisual* visual = nullptr;
  {
    // Built where it wakes at once and wired before it does, as a copied template would be.
    engine::BuildScope scope;
    visual = _prefab(_owner);
  }
  if (!visual) return nullptr;
  ++_made;
  // This first reset records the built pose, so it runs before the visual is lent.
  visual->ResetLook();
  visual->gameObject()->SetParent(_holder);
  return visual;
}

TileVisual* TileVisualPool::Take(engine::GameObject* tile) {
  TileVisual* visual = nullptr;
  if (!_idle.empty()) {
    visual = _idle.back();
    _idle.pop_back();
  } else {
    visual = Make();
  }
  if (!visual) return nullptr;
  engine::GameObject* go = visual->gameObject();
  go->SetParent(tile);
  // Seats the visual exactly on its new tile, whatever offset it had under its last parent.
  go->transform()->localPosition = glm::vec3(0);
  go->transform()->localRotation = glm::quat(1, 0, 0, 0);
  return visual;
}

void TileVisualPool::Return(TileVisual* visual) {
  if (!visual || !_holder) return;
  visual->ResetLook();
  visual->gameObject()->SetParent(_holder);
  _idle.push_back(visual);
}

}  // namespace game

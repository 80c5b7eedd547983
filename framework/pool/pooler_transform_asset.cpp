/*
 * Copies a template's object tree for the pool: Spawn hands the template's object to CopyTree,
 * which recreates it, copies its local transform and calls itself for each child. A null template
 * gives nullptr.
 */
#include "framework/pool/pooler_transform_asset.h"

namespace game {

namespace {
engine::GameObject* CopyTree(const engine::GameObject* source, engine::GameObject* parent) {
  const engine::RectTransform* rect = source->rectTransform();
  // The kind of object is settled at creation, so that the copy of a UI object has the
  // RectTransform that the layout values are written to below.
  engine::GameObject* copy =
      rect ? engine::GameObject::CreateUI(source->name, parent) : engine::GameObject::Create(source->name, parent);
  engine::Transform* from = source->transform();
  engine::Transform* to = copy->transform();
  to->localPosition = from->localPosition;
  to->localRotation = from->localRotation;
  to->localScale = from->localScale;
  if (rect) {
    engine::RectTransform* toRect = copy->rectTransform();
    toRect->anchorMin = rect->anchorMin;
    toRect->anchorMax = rect->anchorMax;
    toRect->pivot = rect->pivot;
    toRect->anchoredPosition = rect->anchoredPosition;
    toRect->sizeDelta = rect->sizeDelta;
  }
  for (const auto& child : source->children()) CopyTree(child.get(), copy);
  copy->SetActive(source->activeSelf());
  return copy;
}
}  // namespace

engine::Transform* KivPoolerTransformAsset::Spawn(engine::Transform* obj, engine::Transform* parent) {
  if (!obj) return nullptr;
  return CopyTree(obj->gameObject(), parent ? parent->gameObject() : nullptr)->transform();
}

}  // namespace game

#pragma once
// GameObject: a named node of a scene, owning its children and its components (in order of
// addition; the Transform is always the first). Objects are created through Create / CreateUI.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class Transform;
class RectTransform;

class GameObject final : public Object {
 public:
  // A new active object under parent, or a root of the scene being built (else the active scene).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // The same, with a RectTransform for UI layout.
  static GameObject* CreateUI(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  std::string name;
  // 0..31; cameras draw the objects whose layer bit is in their culling mask.
  int layer = 0;

  Transform* transform() const { return _transform; }
  RectTransform* rectTransform() const;
  Scene* scene() const;

  void SetActive(bool value);
  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;

  GameObject* parent() const { return _parent; }
  // Moves this object under newParent (nullptr: a root of its scene), keeping its local transform.
  void SetParent(GameObject* newParent);
  size_t childCount() const { return _children.size(); }
  GameObject* GetChild(size_t index) const { return _children[index].get(); }
  // The descendant at a "/"-separated path of child names, or nullptr.
  GameObject* Find(std::string_view path) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    return out;
  }
  // This object's or its nearest ancestor's component of type T.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->_parent)
      if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  // Components of type T on this object and its descendants, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

 private:
  friend class World;
  GameObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    for (const auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
  }

  Transform* _transform = nullptr;
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;
  bool _activeSelf = true;
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::unique_ptr<GameObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine

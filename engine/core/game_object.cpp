/*
 * Maintains the object tree, in which each object is owned by its parent's child list or, for a
 * root, by its scene's root list. Creation goes through the World, and changes to activity, parent
 * or components are made here first and then reported to it. The World therefore sees the tree in
 * its new state, with the earlier activity passed alongside where it matters.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string objectName, Scene* scene) : name(std::move(objectName)), _scene(scene) {}

GameObject::~GameObject() {
  // Children first, then components in reverse order of addition.
  _children.clear();
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return World::Current()->CreateGameObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, GameObject* parent) {
  return World::Current()->CreateGameObject(std::move(name), parent, true);
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(_transform); }

Scene* GameObject::scene() const { return _scene; }

// One inactive ancestor is enough to make the whole branch below it inactive.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* go = this; go; go = go->_parent)
    if (!go->_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  // Read before the flag changes so the World can compare old and new. Under an inactive parent it
  // is false both times.
  bool was = activeInHierarchy();
  _activeSelf = value;
  World::Current()->OnActiveChanged(this, was);
}

static void AssignScene(GameObject* obj, Scene* scene, std::vector<GameObject*>& visited) {
  visited.push_back(obj);
  for (const auto& c : obj->children()) AssignScene(c.get(), scene, visited);
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == _parent) return;
  for (GameObject* p = newParent; p; p = p->_parent)
    if (p == this) return;  // a cycle would orphan the subtree
  bool was = activeInHierarchy();
  auto& siblings = _parent ? _parent->_children : _scene->_roots;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
  // Ownership is held here between the two lists, as erasing an entry that still owned the object
  // would destroy it.
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  _parent = newParent;
  Scene* scene = newParent ? newParent->_scene : _scene;
  if (newParent)
    newParent->_children.push_back(std::move(owned));
  else
    _scene->_roots.push_back(std::move(owned));
  std::vector<GameObject*> subtree;
  AssignScene(this, scene, subtree);
  // The whole subtree takes the new parent's scene, so objects and their descendants never
  // disagree. With a null parent the scene stays the same.
  for (GameObject* o : subtree) o->_scene = scene;
  World::Current()->OnActiveChanged(this, was);
}

// Each step takes the first living child with the wanted name and does not backtrack: "a/b" fails
// if the first "a" has no "b", even if a second one does. An empty path gives nullptr.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : current->_children)
      if (c->name == part && c->IsAlive()) {
        next = c.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current == this ? nullptr : current);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  if (!_transform) _transform = dynamic_cast<Transform*>(raw);
  _components.push_back(std::move(component));
  // Comes last, so the World sees a component that already has its object and its place in the
  // list.
  World::Current()->OnComponentAttached(raw);
}

}  // namespace engine

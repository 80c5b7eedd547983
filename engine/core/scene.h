#pragma once
// Scene: a named set of root objects, loaded and unloaded as one. The world always holds the
// persistent scene ("DontDestroyOnLoad") beside the loaded ones.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return _name; }
  bool isLoaded() const { return _loaded; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

 private:
  friend class World;
  friend class GameObject;
  std::string _name;
  bool _loaded = true;
  std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine

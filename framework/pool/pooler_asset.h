#pragma once
// KivPoolerAsset<T>: a pool held by a data asset that keeps idle components of type T in queues
// keyed by a tag; the concrete asset says how one copy of a template is made (Spawn).
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace game {

template <class T>
class KivPoolerAsset {
 public:
  struct PoolData {
    std::string Tag;
    engine::Ref<T> Object;  // the template
    int AmountToSpawn = 0;  // copies per batch
  };

  std::vector<PoolData> SerializePools;
  std::unordered_map<std::string, std::deque<engine::Ref<T>>> PoolDictionary;
  engine::Transform* ParentPool = nullptr;

  virtual ~KivPoolerAsset() = default;

  virtual void Initialize(engine::Transform* parent) {
    ParentPool = parent;
    for (const PoolData& data : SerializePools) {
      std::deque<engine::Ref<T>> queue;
      AddBatch(data, queue);
      PoolDictionary[data.Tag] = std::move(queue);
    }
  }

  // Activated and placed at the world pose; its parent stays the pool's.
  virtual T* GetFromPool(const std::string& tag, const glm::vec3& position, const glm::quat& rotation) {
    T* obj = Take(tag);
    if (!obj) return nullptr;
    obj->transform()->SetPosition(position);
    obj->transform()->SetRotation(rotation);
    return obj;
  }
  // Activated and moved under parent, keeping its world pose.
  virtual T* GetFromPool(const std::string& tag, engine::Transform* parent) {
    T* obj = Take(tag);
    if (!obj) return nullptr;
    engine::Transform* t = obj->transform();
    const glm::vec3 position = t->position();
    const glm::quat rotation = t->rotation();
    obj->gameObject()->SetParent(parent ? parent->gameObject() : nullptr);
    t->SetPosition(position);
    t->SetRotation(rotation);
    return obj;
  }
  virtual T* GetFromPool(const std::string& tag, engine::Transform* parent, const glm::vec3& position,
                         const glm::quat& rotation) {
    T* obj = Take(tag);
    if (!obj) return nullptr;
    obj->gameObject()->SetParent(parent ? parent->gameObject() : nullptr);
    obj->transform()->SetPosition(position);
    obj->transform()->SetRotation(rotation);
    return obj;
  }
  virtual void AddToPool(const std::string& tag, T* objAdd) {
    auto it = PoolDictionary.find(tag);
    if (it == PoolDictionary.end()) {
      engine::Log::Warning("Tag not exist in pool.");
      return;
    }
    if (!engine::IsAlive(objAdd)) return;
    objAdd->gameObject()->SetActive(false);
    objAdd->gameObject()->SetParent(ParentPool ? ParentPool->gameObject() : nullptr);
    it->second.emplace_back(objAdd);
  }
  // One new copy of the template obj under parent.
  virtual T* Spawn(T* obj, engine::Transform* parent) = 0;

 private:
  static void DropDead(std::deque<engine::Ref<T>>& queue) {
    while (!queue.empty() && (!queue.front() || queue.front()->IsDestroyRequested() ||
                              queue.front()->gameObject()->IsDestroyRequested()))
      queue.pop_front();
  }

  T* Take(const std::string& tag) {
    auto it = PoolDictionary.find(tag);
    if (it == PoolDictionary.end()) {
      engine::Log::Warning("Tag not exist in pool.");
      return nullptr;
    }
    auto& queue = it->second;
    DropDead(queue);
    if (queue.empty()) {
      // Refills from the first entry whose tag holds the requested one, as authored pools expect.
      for (const PoolData& data : SerializePools)
        if (data.Tag.find(tag) != std::string::npos) {
          AddBatch(data, queue);
          break;
        }
      DropDead(queue);
    }
    if (queue.empty()) {
      engine::Log::Warning("Pool " + tag + " has no object to spawn.");
      return nullptr;
    }
    T* obj = queue.front().Get();
    queue.pop_front();
    obj->gameObject()->SetActive(true);
    return obj;
  }

  void AddBatch(const PoolData& data, std::deque<engine::Ref<T>>& queue) {
    T* source = data.Object.Get();
    if (!source) return;
    for (int i = 0; i < data.AmountToSpawn; ++i) {
      T* copy = Spawn(source, ParentPool);
      if (!copy) return;
      copy->gameObject()->name = data.Tag;
      copy->gameObject()->SetActive(false);
      queue.emplace_back(copy);
    }
  }
};

}  // namespace game

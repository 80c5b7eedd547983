#pragma once
// KivPooler: a scene singleton that keeps idle copies of templates in queues keyed by a tag, so
// often spawned objects are reused instead of created and destroyed during play.
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/core/singleton.h"
#include "framework/pool/prefab.h"

namespace game {

struct Pool {
  std::string Tag;
  KivPrefab Template;
  int Size = 0;  // copies made per batch

  Pool() = default;
  Pool(std::string tag, KivPrefab templateValue, int size)
      : Tag(std::move(tag)), Template(std::move(templateValue)), Size(size) {}
};

class KivPooler : public KivMonoSingleton<KivPooler> {
 public:
  enum class InitializeOnEvent { Awake = 0, Start = 1 };

  InitializeOnEvent InitializeOn = InitializeOnEvent::Awake;
  std::vector<Pool> SerializePools;
  std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> PoolDictionary;

  static void CreatePool(const std::string& tagValue, const KivPrefab& templateValue, int sizeValue);
  // The oldest idle object of the tag, active, at the given world pose; nullptr for an unknown tag
  // or a pool that cannot make copies.
  static engine::GameObject* SpawnFromPool(const std::string& tagValue, const glm::vec3& position,
                                           const glm::quat& rotation);
  // The same, moved under parent at the parent's world position and rotation.
  static engine::GameObject* SpawnFromPool(const std::string& tagValue, engine::GameObject* parent);
  static void AddToPool(const std::string& tagValue, engine::GameObject* objToAdd);

  // Builds every configured pool afresh.
  void Initialize();

 protected:
  void LoadInAwake() override;
  void LoadInStart() override;

 private:
  engine::GameObject* Take(const std::string& tagValue);
  const Pool* FindPool(const std::string& tagValue) const;
  engine::GameObject* Container(const KivPrefab& templateValue);
  void AddBatch(const Pool& pool, std::deque<engine::Ref<engine::GameObject>>& queue);
};

}  // namespace game

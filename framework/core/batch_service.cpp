#include "framework/core/batch_service.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

engine::Ref<MonoBatchService> MonoBatchService::_instance;

// A subclass that overrides Awake or OnDestroy has to call the base version, or it is not
// registered or not removed.
void BatchedBehaviour::Awake() {
  _manager = MonoBatchService::Instance();
  _manager->AddBatchedBehaviour(this);
}

void BatchedBehaviour::OnDestroy() {
  if (_manager) _manager->RemoveBatchedBehaviour(this);
}

MonoBatchService::MonoBatchService()
    : _batchedUpdates(kInitialCapacity), _batchedFixedUpdates(kInitialCapacity), _batchedLateUpdates(kInitialCapacity) {}

// Searches the current world before creating anything, so a service already placed in a scene is
// reused.
MonoBatchService* MonoBatchService::Instance() {
  if (!_instance) {
    engine::World* world = engine::World::Current();
    if (MonoBatchService* found = world->FindObjectOfType<MonoBatchService>()) {
      _instance = found;
    } else {
      auto* go = engine::GameObject::Create("Singleton - MonoBatchService");
      go->AddComponent<MonoBatchService>();  // its Awake takes _instance
      if (!_instance) _instance = go->GetComponent<MonoBatchService>();
    }
  }
  return _instance.Get();
}

void MonoBatchService::Awake() {
  // The second test covers a service that Instance found and stored before its Awake ran; without
  // it that service would destroy itself.
  if (!_instance || _instance.Get() == this) {
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
    return;
  }
  engine::Log::Warning("Another instance of MonoBatchService is already exist! Destroying self...");
  // Destroys the whole object, including any other components on it.
  engine::Destroy(gameObject());
}

bool MonoBatchService::HasMethodMapping(const std::type_info& type) const { return _methodMapping.count(type) > 0; }

// Runs once per class: the first instance's answer is cached and used for all later ones.
void MonoBatchService::AddMethodMapping(const BatchedBehaviour& behaviour) {
  DeclaredMethods declared = behaviour.DeclaredBatchedMethods();
  // typeid of the reference gives the most derived class, which is what the declarer must equal.
  // If a class declares its methods and a subclass does not, the subclass gets an empty mapping
  // and is stored in no array.
  const std::type_info& type = typeid(behaviour);
  // A statement inherited from a base class does not count: only the class's own declarations do.
  _methodMapping[type] = (declared.declarer && *declared.declarer == type) ? declared.methods : TypeMethods{};
}

TypeMethods MonoBatchService::GetMethodMapping(const std::type_info& type) const {
  auto it = _methodMapping.find(type);
  return it == _methodMapping.end() ? TypeMethods{} : it->second;
}

void MonoBatchService::Store(std::vector<engine::Ref<BatchedBehaviour>>& array, int& count,
                             BatchedBehaviour* behaviour) {
  // Counting first makes count - 1 the new entry's slot, and growing before the write keeps that
  // slot inside the array.
  ++count;
  // Grows when the array becomes full up to its last slot: the 1000th entry makes it 1100.
  if (count >= static_cast<int>(array.size())) array.resize(array.size() + kGrowth);
  array[count - 1] = behaviour;
}

void MonoBatchService::AddBatchedBehaviour(BatchedBehaviour* behaviour) {
  const std::type_info& type = typeid(*behaviour);
  if (!HasMethodMapping(type)) AddMethodMapping(*behaviour);
  TypeMethods m = GetMethodMapping(type);
  if (m.HasUpdate) Store(_batchedUpdates, _updateCount, behaviour);
  if (m.HasFixedUpdate) Store(_batchedFixedUpdates, _fixedUpdateCount, behaviour);
  if (m.HasLateUpdate) Store(_batchedLateUpdates, _lateUpdateCount, behaviour);
}

void MonoBatchService::RemoveBatchedBehaviour(BatchedBehaviour* behaviour) {
  // Needs the object's full type, so it has to run before destruction begins: inside a base class
  // destructor typeid would name the base and find another mapping.
  TypeMethods m = GetMethodMapping(typeid(*behaviour));
  if (m.HasUpdate) RemoveElement(_batchedUpdates, _updateCount, behaviour);
  if (m.HasFixedUpdate) RemoveElement(_batchedFixedUpdates, _fixedUpdateCount, behaviour);
  if (m.HasLateUpdate) RemoveElement(_batchedLateUpdates, _lateUpdateCount, behaviour);
}

// Removing slot 1 of 5 moves entry 4 into slot 1, clears slot 4 and leaves a count of 4. An entry
// that is not found changes nothing.
void MonoBatchService::RemoveElement(std::vector<engine::Ref<BatchedBehaviour>>& array, int& count,
                                     BatchedBehaviour* behaviour) {
  for (int i = 0; i < count; ++i) {
    if (!(array[i] == behaviour)) continue;
    // The last entry takes the free slot: removal changes the dispatch order.
    array[i] = std::move(array[count - 1]);
    array[count - 1] = nullptr;
    --count;
    return;
  }
}

namespace {
template <class Call>
void Dispatch(const std::vector<engine::Ref<BatchedBehaviour>>& array, const int& count, const char* nullMessage,
              Call call) {
  // The count is read on every step: entries added during the pass are reached in the same pass.
  for (int i = 0; i < count; ++i) {
    BatchedBehaviour* b = array[i].Get();
    if (!b) {
      engine::Log::Error(nullMessage);
      continue;
    }
    // The stored enabled state, not a walk up the hierarchy: a long list keeps many entries
    // under switched-off rows, and walking each one's parents every frame costs more than them.
    if (b->isActiveAndEnabled()) call(b);
  }
}
}  // namespace

void MonoBatchService::OnUpdate() {
  Dispatch(_batchedUpdates, _updateCount, "Found Batched Update with null!", [](BatchedBehaviour* b) { b->BatchedUpdate(); });
}

void MonoBatchService::OnFixedUpdate() {
  Dispatch(_batchedFixedUpdates, _fixedUpdateCount, "Found Batched FixedUpdate with null!",
           [](BatchedBehaviour* b) { b->BatchedFixedUpdate(); });
}

void MonoBatchService::OnLateUpdate() {
  Dispatch(_batchedLateUpdates, _lateUpdateCount, "Found Batched LateUpdate with null!",
           [](BatchedBehaviour* b) { b->BatchedLateUpdate(); });
}

}  // namespace game

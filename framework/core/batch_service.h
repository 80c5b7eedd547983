#pragma once
// MonoBatchService forwards the engine's three per-frame calls, in plain loops over arrays, to every
// registered BatchedBehaviour: one engine call per frame instead of one per component.
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

struct TypeMethods {
  bool HasUpdate = false;
  bool HasFixedUpdate = false;
  bool HasLateUpdate = false;
};

// A class's statement of the batched calls it declares itself. C++ has no reflection, so each
// class that declares a batched call says so; the statement counts only for the very class named.
struct DeclaredMethods {
  const std::type_info* declarer = nullptr;
  TypeMethods methods;
};

class MonoBatchService;

class BatchedBehaviour : public engine::Behaviour {
 public:
  virtual void BatchedUpdate() {}
  virtual void BatchedFixedUpdate() {}
  virtual void BatchedLateUpdate() {}
  // Overridden by each class that declares batched calls: return DeclareBatched<ThatClass>({...}).
  virtual DeclaredMethods DeclaredBatchedMethods() const { return {}; }

 protected:
  template <class Self>
  static DeclaredMethods DeclareBatched(TypeMethods methods) {
    return {&typeid(Self), methods};
  }
  // The creation hook registers, the destruction hook unregisters; overrides call these first.
  void Awake() override;
  void OnDestroy() override;

  engine::Ref<MonoBatchService> _manager;
};

class MonoBatchService : public engine::Behaviour {
 public:
  static constexpr int kInitialCapacity = 1000;
  static constexpr int kGrowth = 100;

  static MonoBatchService* Instance();

  void AddBatchedBehaviour(BatchedBehaviour* behaviour);
  void RemoveBatchedBehaviour(BatchedBehaviour* behaviour);
  bool HasMethodMapping(const std::type_info& type) const;
  void AddMethodMapping(const BatchedBehaviour& behaviour);
  TypeMethods GetMethodMapping(const std::type_info& type) const;
  static void RemoveElement(std::vector<engine::Ref<BatchedBehaviour>>& array, int& count, BatchedBehaviour* behaviour);

  void OnUpdate();
  void OnFixedUpdate();
  void OnLateUpdate();

  // Read access for tests and diagnostics.
  const std::vector<engine::Ref<BatchedBehaviour>>& updates() const { return _batchedUpdates; }
  const std::vector<engine::Ref<BatchedBehaviour>>& fixedUpdates() const { return _batchedFixedUpdates; }
  const std::vector<engine::Ref<BatchedBehaviour>>& lateUpdates() const { return _batchedLateUpdates; }
  int updateCount() const { return _updateCount; }
  int fixedUpdateCount() const { return _fixedUpdateCount; }
  int lateUpdateCount() const { return _lateUpdateCount; }

  MonoBatchService();

 protected:
  void Awake() override;
  void Update() override { OnUpdate(); }
  void FixedUpdate() override { OnFixedUpdate(); }
  void LateUpdate() override { OnLateUpdate(); }
  unsigned Phases() const override {
    return engine::kPhaseUpdate | engine::kPhaseFixedUpdate | engine::kPhaseLateUpdate;
  }

 private:
  static void Store(std::vector<engine::Ref<BatchedBehaviour>>& array, int& count, BatchedBehaviour* behaviour);

  static engine::Ref<MonoBatchService> _instance;
  std::vector<engine::Ref<BatchedBehaviour>> _batchedUpdates;
  std::vector<engine::Ref<BatchedBehaviour>> _batchedFixedUpdates;
  std::vector<engine::Ref<BatchedBehaviour>> _batchedLateUpdates;
  int _updateCount = 0;
  int _fixedUpdateCount = 0;
  int _lateUpdateCount = 0;
  std::unordered_map<std::type_index, TypeMethods> _methodMapping;
};

}  // namespace game

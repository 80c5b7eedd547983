/*
 * Gives scene data a hook into each lifecycle step: every hook of the two components below runs
 * its own CallbackList synchronously, in the order the callbacks were added. The batched component
 * must pass through its base's Awake and OnDestroy to join and leave the batch service, while the
 * plain one needs no registration.
 */
#pragma once
// Relay components that turn every lifecycle hook into a callback list set up by scene data:
// KivBlankBatchedBehaviour (per-frame calls through the batch service) and KivBlankBehaviour
// (straight from the engine).
#include <functional>
#include <vector>

#include "framework/core/batch_service.h"

namespace game {

// An ordered list of parameterless callbacks, invoked as one.
class CallbackList {
 public:
  void AddListener(std::function<void()> callback) { _callbacks.push_back(std::move(callback)); }
  // The loop walks the vector itself, not a copy, so a callback must not add to the list it is
  // running from. An empty std::function throws when called.
  void Invoke() const {
    for (const auto& cb : _callbacks) cb();
  }
  size_t size() const { return _callbacks.size(); }

 private:
  std::vector<std::function<void()>> _callbacks;
};

class KivBlankBatchedBehaviour : public BatchedBehaviour {
 public:
  CallbackList OnEventAwake, OnEventStart, OnEventEnable, OnEventUpdate, OnEventFixedUpdate, OnEventLateUpdate,
      OnEventDisable, OnEventDestroy;

  void BatchedUpdate() override { OnEventUpdate.Invoke(); }
  void BatchedFixedUpdate() override { OnEventFixedUpdate.Invoke(); }
  void BatchedLateUpdate() override { OnEventLateUpdate.Invoke(); }
  DeclaredMethods DeclaredBatchedMethods() const override {
    // All three flags are set even while the lists are empty, because callbacks may be added after
    // registration.
    return DeclareBatched<KivBlankBatchedBehaviour>({.HasUpdate = true, .HasFixedUpdate = true, .HasLateUpdate = true});
  }

 protected:
  void Awake() override {
    BatchedBehaviour::Awake();
    // Runs after the base has registered the component, so an exception from a callback cannot
    // prevent registration.
    OnEventAwake.Invoke();
  }
  void Start() override { OnEventStart.Invoke(); }
  void OnEnable() override { OnEventEnable.Invoke(); }
  void OnDisable() override { OnEventDisable.Invoke(); }
  void OnDestroy() override {
    BatchedBehaviour::OnDestroy();
    // By now the base has unregistered the component, so these callbacks run with it already out
    // of the batch.
    OnEventDestroy.Invoke();
  }
};

class KivBlankBehaviour : public engine::Behaviour {
 public:
  CallbackList OnEventAwake, OnEventStart, OnEventEnable, OnEventUpdate, OnEventFixedUpdate, OnEventLateUpdate,
      OnEventDisable, OnEventDestroy;

 protected:
  void Awake() override { OnEventAwake.Invoke(); }
  void Start() override { OnEventStart.Invoke(); }
  void OnEnable() override { OnEventEnable.Invoke(); }
  void Update() override { OnEventUpdate.Invoke(); }
  void FixedUpdate() override { OnEventFixedUpdate.Invoke(); }
  void LateUpdate() override { OnEventLateUpdate.Invoke(); }
  void OnDisable() override { OnEventDisable.Invoke(); }
  void OnDestroy() override { OnEventDestroy.Invoke(); }
  unsigned Phases() const override {
    return engine::kPhaseUpdate | engine::kPhaseFixedUpdate | engine::kPhaseLateUpdate;
  }
};

}  // namespace game

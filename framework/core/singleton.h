#pragma once
// The three singleton bases: a plain component (KivMonoSingleton), a batched component
// (KivBatchedMonoSingleton) and a data asset (KivScriptableSingleton). Instance finds the live one
// or makes it; a duplicate in a scene warns and destroys its own object.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"
#include "framework/core/batch_service.h"

namespace game {

namespace detail {
// Shared by both component singletons: find a live T in the loaded scenes, or create one.
template <class T>
T* FindOrCreateSingleton(engine::Ref<T>& instance) {
  if (!instance) {
    if (T* found = engine::World::Current()->FindObjectOfType<T>()) {
      instance = found;
    } else {
      engine::GameObject* go = engine::GameObject::Create("Singleton - " + engine::TypeName<T>());
      T* created = go->AddComponent<T>();
      if (!instance) instance = created;
    }
  }
  return instance.Get();
}

// The creation hook's duplicate test; returns false when self was a duplicate and is going away.
template <class T>
bool ClaimSingleton(engine::Ref<T>& instance, T* self) {
  if (instance && instance.Get() != self) {
    engine::Log::Warning("Another instance of " + engine::TypeName(typeid(*self)) +
                         " is already exist! Destroying self...");
    engine::Destroy(self->gameObject());
    return false;
  }
  instance = self;
  return true;
}
}  // namespace detail

template <class T>
class KivMonoSingleton : public engine::Behaviour {
 public:
  static T* Instance() { return detail::FindOrCreateSingleton<T>(_instance); }
  bool DontDestroy = false;

 protected:
  KivMonoSingleton() = default;
  virtual void LoadInAwake() {}
  virtual void LoadInStart() {}

  void Awake() override {
    if (!detail::ClaimSingleton<T>(_instance, static_cast<T*>(this))) return;
    LoadInAwake();
    if (DontDestroy) engine::DontDestroyOnLoad(gameObject());
  }
  void Start() override { LoadInStart(); }

 private:
  static inline engine::Ref<T> _instance;
};

template <class T>
class KivBatchedMonoSingleton : public BatchedBehaviour {
 public:
  static T* Instance() { return detail::FindOrCreateSingleton<T>(_instance); }
  bool DontDestroy = false;

 protected:
  KivBatchedMonoSingleton() = default;
  virtual void LoadInAwake() {}
  virtual void LoadInStart() {}

  void Awake() override {
    // Registered before the duplicate test; a duplicate's destruction unregisters it again.
    BatchedBehaviour::Awake();
    if (!detail::ClaimSingleton<T>(_instance, static_cast<T*>(this))) return;
    LoadInAwake();
    if (DontDestroy) engine::DontDestroyOnLoad(gameObject());
  }
  void Start() override { LoadInStart(); }
  // True when this component is the live instance (a duplicate lives on until the end of its frame).
  bool IsLiveInstance() const { return _instance.Get() == this; }

 private:
  static inline engine::Ref<T> _instance;
};

// A data asset singleton: loaded once from the built-in resources and kept.
template <class T>
class KivScriptableSingleton {
 public:
  static T* Instance() {
    if (_instance) return _instance.get();
    auto all = engine::Resources::LoadAll<T>("");
    if (all.empty()) {
      engine::Log::Warning("Couldn't find any scriptable in Resources!");
      return nullptr;
    }
    if (all.size() > 1) engine::Log::Warning("Multiple instance of the singleton scriptable object found in Resources!");
    _instance = all.front();
    return _instance.get();
  }
  // For tests: forget the loaded asset, or put one in place.
  static void ResetInstance(std::shared_ptr<T> asset = nullptr) { _instance = std::move(asset); }

 private:
  static inline std::shared_ptr<T> _instance;
};

}  // namespace game

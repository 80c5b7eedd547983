#pragma once
// KivEventManager: the process-wide bus of named events. An emission carries one optional boxed
// payload; listeners run synchronously in registration order; a listener whose owner has been
// destroyed is skipped. Registrations are never cleared, so they survive scene changes.
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace game {

using Payload = std::any;

class KivEventManager {
 public:
  using Callback = std::function<void(const Payload&)>;

  // One registered callback. `method` identifies the owner's method for StopListening.
  struct Listener {
    engine::Ref<engine::Object> owner;
    bool hasOwner = false;
    std::array<char, 16> method{};
    Callback callback;
  };
  // A callback list: replaced, never edited in place, so an invocation in progress keeps its snapshot.
  struct CallbackList {
    std::shared_ptr<const std::vector<Listener>> listeners = std::make_shared<std::vector<Listener>>();
    void Invoke(const Payload& payload) const;
  };

  static void StartListening(std::string_view name, engine::Object* owner, Callback callback);
  template <class C>
  static void StartListening(std::string_view name, C* owner, void (C::*method)(const Payload&)) {
    Add(name, owner, MethodKey(method), [owner, method](const Payload& p) { (owner->*method)(p); });
  }
  template <class C>
  static void StopListening(std::string_view name, C* owner, void (C::*method)(const Payload&)) {
    Remove(name, owner, MethodKey(method));
  }

  static void EmitEvent(std::string_view name);
  static void EmitEvent(std::string_view name, const Payload& payload);
  static void EmitEvent(std::string_view name, float delaySeconds);
  static void EmitEvent(std::string_view name, const Payload& payload, float delaySeconds);
  // Waits delayMilliseconds off the frame loop, then invokes list on the main thread.
  static void DelayedInvoke(std::shared_ptr<CallbackList> list, Payload payload, int delayMilliseconds);

  // Whether a list exists under name (a list is created by the first StartListening).
  static bool HasList(std::string_view name);

 private:
  template <class M>
  static std::array<char, 16> MethodKey(M method) {
    static_assert(sizeof(M) <= 16, "member function pointer too large");
    std::array<char, 16> key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  static void Add(std::string_view name, engine::Object* owner, const std::array<char, 16>& method, Callback callback);
  static void Remove(std::string_view name, engine::Object* owner, const std::array<char, 16>& method);
  static std::shared_ptr<CallbackList> Find(std::string_view name);
};

// Unboxes a payload of type T; fallback when it holds something else (or nothing).
template <class T>
T PayloadAs(const Payload& payload, T fallback = T{}) {
  if (const T* value = std::any_cast<T>(&payload)) return *value;
  return fallback;
}

}  // namespace game

/*
 * Keeps one callback list per event name and runs it either at once or after a delay. Adding and
 * removing both build a new listener vector and swap it in, which is what lets Invoke walk its
 * snapshot while callbacks change the registrations. Delayed emissions look up the list at
 * emission time but read its listeners only when the wait is over.
 */
#include "framework/core/event_manager.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

namespace {
using Dictionary = std::map<std::string, std::shared_ptr<KivEventManager::CallbackList>, std::less<>>;
// A function-local static is built on first use, so registration also works during static
// initialization of other files.
Dictionary& eventDictionary() {
  static Dictionary dictionary;
  return dictionary;
}
}  // namespace

void KivEventManager::CallbackList::Invoke(const Payload& payload) const {
  auto snapshot = listeners;  // additions and removals during the invocation count from the next one
  for (const Listener& l : *snapshot) {
    // An ownerless listener and one whose owner was destroyed both have a null owner; hasOwner
    // tells them apart.
    if (l.hasOwner && !l.owner) continue;
    l.callback(payload);
  }
}

std::shared_ptr<KivEventManager::CallbackList> KivEventManager::Find(std::string_view name) {
  auto& dict = eventDictionary();
  auto it = dict.find(name);
  // Shared ownership lets a pending delayed call hold the list itself.
  return it == dict.end() ? nullptr : it->second;
}

bool KivEventManager::HasList(std::string_view name) { return Find(name) != nullptr; }

void KivEventManager::Add(std::string_view name, engine::Object* owner, const std::array<char, 16>& method,
                          Callback callback) {
  auto& dict = eventDictionary();
  auto it = dict.find(name);
  if (it == dict.end()) it = dict.emplace(std::string(name), std::make_shared<CallbackList>()).first;
  CallbackList& list = *it->second;
  auto next = std::make_shared<std::vector<Listener>>();
  next->reserve(list.listeners->size() + 1);
  // Listeners of destroyed owners are dropped here; they would only ever be skipped.
  for (const Listener& l : *list.listeners)
    if (!l.hasOwner || l.owner) next->push_back(l);
  Listener added;
  added.owner = owner;
  added.hasOwner = owner != nullptr;
  added.method = method;
  added.callback = std::move(callback);
  next->push_back(std::move(added));
  list.listeners = std::move(next);
}

void KivEventManager::StartListening(std::string_view name, engine::Object* owner, Callback callback) {
  Add(name, owner, {}, std::move(callback));
}

void KivEventManager::Remove(std::string_view name, engine::Object* owner, const std::array<char, 16>& method) {
  auto list = Find(name);
  if (!list) return;
  auto next = std::make_shared<std::vector<Listener>>();
  // Drops every registration of this owner and method, duplicates included. The list stays in the
  // dictionary even when it becomes empty, so HasList remains true.
  for (const Listener& l : *list->listeners)
    if (!(l.owner == owner && l.method == method)) next->push_back(l);
  list->listeners = std::move(next);
}

void KivEventManager::EmitEvent(std::string_view name) { EmitEvent(name, Payload{}); }

void KivEventManager::EmitEvent(std::string_view name, const Payload& payload) {
  if (auto list = Find(name)) list->Invoke(payload);
}

// A bare number as second argument lands here as a delay, since conversion to float wins over
// boxing into std::any. To send a number as data, wrap it in Payload.
void KivEventManager::EmitEvent(std::string_view name, float delaySeconds) { EmitEvent(name, Payload{}, delaySeconds); }

void KivEventManager::EmitEvent(std::string_view name, const Payload& payload, float delaySeconds) {
  auto list = Find(name);
  if (!list) return;  // nobody listened at emission time: a later listener is not called
  if (delaySeconds <= 0) {
    list->Invoke(payload);
    return;
  }
  // The cast drops fractions of a millisecond: 0.25 s gives 250, while 0.0004 s gives 0 and is
  // still scheduled rather than invoked here.
  DelayedInvoke(std::move(list), payload, static_cast<int>(delaySeconds * 1000.0f));
}

void KivEventManager::DelayedInvoke(std::shared_ptr<CallbackList> list, Payload payload, int delayMilliseconds) {
  engine::World* world = engine::World::Current();
  // With no current world there is nothing to schedule on, and the emission is dropped.
  if (!world || !list) return;
  world->ScheduleRealtime(delayMilliseconds / 1000.0, [list = std::move(list), payload = std::move(payload)] {
    // The emitter has already returned, so exceptions end here. One that throws also stops the
    // listeners after it in this emission.
    try {
      list->Invoke(payload);  // the listeners it holds now, including those added during the wait
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Unhandled exception in a delayed event: ") + e.what());
    } catch (...) {
      engine::Log::Error("Unhandled exception in a delayed event");
    }
  });
}

}  // namespace game

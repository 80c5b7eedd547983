#pragma once
// DeferredActionController: a long-lived host for waits that must outlive the screen starting
// them, and four lists of callbacks run from its batched update: once on the next frame, one per
// frame from either of two queues, or every frame until removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/core/singleton.h"

namespace game {

// A list of parameterless callbacks. Entries are shared, so running a snapshot copies no callable.
class DeferredActionList {
 public:
  using Action = std::function<void()>;
  using Id = uint64_t;
  struct Entry {
    Id id;
    std::shared_ptr<const Action> action;
  };

  // Returns the id its owner removes it by.
  Id Add(Action action);
  void Remove(Id id);
  void Clear() { _entries.clear(); }
  bool empty() const { return _entries.empty(); }
  size_t size() const { return _entries.size(); }

 private:
  friend class DeferredActionController;
  std::vector<Entry> _entries;
  Id _nextId = 1;
};

class DeferredActionController : public KivBatchedMonoSingleton<DeferredActionController> {
 public:
  static inline DeferredActionList Actions;
  static inline DeferredActionList ActionsPerFrame1;
  static inline DeferredActionList ActionsPerFrame2;
  static inline DeferredActionList Updates;

  void BatchedUpdate() override;
  DeclaredMethods DeclaredBatchedMethods() const override {
    return DeclareBatched<DeferredActionController>({.HasUpdate = true});
  }

 private:
  static void RunFirst(DeferredActionList& list);
  std::vector<DeferredActionList::Entry> _snapshot;  // reused: a warm frame allocates nothing
};

}  // namespace game

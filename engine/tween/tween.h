#pragma once
// Tween and Sequence: handles of the tween library's animations (see tween_manager.h for how they
// run). A handle names its tween by slot and generation, so a handle whose tween has been
// discarded is stale: it reports inactive and ignores every call.
#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace engine {

class Object;
class TweenManager;

enum class LoopType {
  Restart,      // every cycle starts again from the start value
  Yoyo,         // cycles alternate direction; an odd cycle plays the previous one backwards
  Incremental,  // every cycle continues from the previous end, adding the same change
};

// Shared by a manager and its handles; the manager clears it when it goes away.
struct TweenManagerToken {
  TweenManager* manager = nullptr;
  int32_t refs = 1;
  void Retain() { ++refs; }
  void Release() {
    if (--refs == 0) delete this;
  }
};

class Tween {
 public:
  Tween() = default;
  Tween(const Tween& other);
  Tween(Tween&& other) noexcept;
  Tween& operator=(Tween other) noexcept;
  ~Tween();

  // Alive: created and not yet discarded. A finished tween is discarded at once unless it is a
  // member of a sequence, which keeps it (completed) until the sequence itself ends.
  bool IsActive() const;
  // Alive and finished; ask IsActive first, as a discarded tween is neither.
  bool IsComplete() const;
  bool IsPlaying() const;
  // One cycle, or all cycles with includeLoops (infinity for endless loops); never the delay.
  // For a sequence: the longest member's delay plus its full duration.
  float Duration(bool includeLoops = true) const;

  // Kills the tween. With complete, a tween that can finish (not endlessly looping) first jumps to
  // its end, running OnStart if it had not started, then OnUpdate and OnComplete.
  void Kill(bool complete = false);
  void Pause();
  void Play();

  // Setters chain; on a stale handle they do nothing.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: number of cycles; -1 is endless; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Unscaled time: the tween runs on real frame time, ignoring the time scale.
  Tween& SetUpdate(bool unscaled);
  // The owner: once it is destroyed the tween dies without running any more callbacks.
  Tween& SetLink(Object* owner);
  // The object whose property the tween writes (set by the ready-made forms); dies with it alike.
  Tween& SetTarget(Object* target);
  // OnStart: once, when the delay has passed (before the start value is read, so it may still set
  // the property). OnUpdate: after every application of the value. OnComplete: at the end.
  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  bool operator==(const Tween& other) const {
    return _index == other._index && _generation == other._generation && _sequence == other._sequence &&
           manager() == other.manager();
  }
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class TweenManager;
  Tween(TweenManagerToken* token, uint32_t index, uint32_t generation, bool sequence);
  TweenManager* manager() const { return _token ? _token->manager : nullptr; }

  TweenManagerToken* _token = nullptr;
  uint32_t _index = 0;
  uint32_t _generation = 0;
  bool _sequence = false;
};

// A parallel group: its members run side by side, each with its own delay, easing and loops,
// once the group's own delay has passed. It finishes when no member is still running; a member
// that loops endlessly keeps it running for ever (its Duration is infinite, it never completes by
// itself, and Kill(true) completes the finite members but not the group). A group whose members
// were all killed from outside before finishing dies with them, without completing.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // Hands a live tween that belongs to no group over to this group, which drives it from now on.
  Sequence& Join(const Tween& tween);

 private:
  friend class TweenManager;
  using Tween::Tween;
};

}  // namespace engine

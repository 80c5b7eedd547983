#pragma once
// TweenManager: the tween library of one world. It owns pooled tweens and parallel groups and
// advances them once per frame in the world's tween stage.
//
// A created tween starts by itself: its first tween update after creation starts its clock
// (at zero elapsed time), so a one-second tween created in frame N finishes in the frame whose
// time is one second later. Tweens created during the tween update first run in the next one.
//
// Order within one update of a tween:
//   1. owner or target destroyed -> the tween dies, nothing runs;
//   2. the delay runs down (time left over in that frame carries into the animation);
//   3. first time only: OnStart, then the start value is read through the getter;
//   4. the value for the elapsed time is written through the setter, then OnUpdate;
//   5. on reaching the end: the final value is written, then OnUpdate, then OnComplete, and the
//      tween is discarded (a group member stays, completed, until its group ends).
// Independent tweens and groups update in creation order; group members in join order, after the
// group's own OnStart and before its OnUpdate / OnComplete.
//
// Per-frame updates allocate nothing once the pools are warm (SetCapacity reserves them).
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace engine {

struct LifeToken;

class TweenManager : public WorldService {
 public:
  explicit TweenManager(World& world);
  ~TweenManager() override;

  // The manager of the current world.
  static TweenManager& Current();

  // Reserves room for this many live tweens and groups; more still work but grow the pools.
  void SetCapacity(int tweens, int sequences);
  int TweenCapacity() const { return static_cast<int>(_tweens.capacity()); }
  int SequenceCapacity() const { return static_cast<int>(_sequences.capacity()); }
  int ActiveTweens() const { return _tweens.live; }
  int ActiveSequences() const { return _sequences.live; }

  // Tweens from the property's value when the tween starts to end, over duration seconds.
  Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration);
  Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration);
  Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  // Rotation along the shortest arc.
  Tween To(std::function<glm::quat()> get, std::function<void(glm::quat)> set, glm::quat end, float duration);
  // Euler angles in degrees, axis by axis, each the shorter way round.
  Tween ToEulerShortest(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                        float duration);
  // A number of the tween's own from `from` to `to`; onValue receives it at every update.
  Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
  // Shakes a vector around its start value and returns to it: vibrato swings per second, each
  // off by up to `randomness` degrees from the opposite of the previous, fading out if asked.
  Tween Shake(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, float duration, glm::vec3 strength,
              int vibrato = 10, float randomness = 90, bool fadeOut = true);
  Sequence CreateSequence();

  // Kills every tween and group (without completing).
  void KillAll();

  // One tween update; the world's tween stage calls it with its frame times.
  void Update(float deltaTime, float unscaledDeltaTime);

 private:
  friend class Tween;
  friend class Sequence;

  enum class Kind : uint8_t { Float, Vec2, Vec3, Color, Quat };
  template <class T>
  struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
  };
  using AnyAccess = std::variant<std::monostate, Access<float>, Access<glm::vec2>, Access<glm::vec3>, Access<Color>,
                                 Access<glm::quat>>;

  // What tweens and groups share.
  struct Common {
    uint32_t generation = 1;
    bool used = false, dead = false, queued = false;
    bool fresh = true, delayDone = false, started = false, completed = false, playing = true, unscaled = false;
    float delay = 0, delayElapsed = 0;
    LifeToken* link = nullptr;
    LifeToken* target = nullptr;
    std::function<void()> onStart, onUpdate, onComplete;
  };
  struct TweenSlot : Common {
    Kind kind = Kind::Float;
    bool wrapAngles = false, shake = false, inSequence = false;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0;
    double elapsed = 0;
    uint32_t sequence = 0;
    glm::vec4 start{0}, end{0}, change{0};
    // Shake: strength in end, then vibrato, randomness, fade-out and seed.
    int vibrato = 0;
    float randomness = 0;
    bool fadeOut = false;
    uint32_t seed = 0;
    AnyAccess access;
  };
  struct Member {
    uint32_t index, generation;
  };
  struct SequenceSlot : Common {
    std::vector<Member> members;
    int completedMembers = 0;
  };
  struct Node {
    uint32_t index, generation;
    bool sequence;
  };
  // Slots in fixed chunks, so callbacks that create tweens never move a slot being updated.
  template <class Slot>
  struct Pool {
    static constexpr uint32_t kChunk = 64;
    std::vector<std::unique_ptr<Slot[]>> chunks;
    std::vector<uint32_t> free;
    int live = 0;
    Slot& operator[](uint32_t i) { return chunks[i / kChunk][i % kChunk]; }
    const Slot& operator[](uint32_t i) const { return chunks[i / kChunk][i % kChunk]; }
    size_t capacity() const { return chunks.size() * kChunk; }
    void Grow(size_t atLeast);
  };

  TweenSlot* Find(uint32_t index, uint32_t generation);
  SequenceSlot* FindSequence(uint32_t index, uint32_t generation);
  Common* FindCommon(const Tween& handle);
  const Common* FindCommon(const Tween& handle) const;
  Tween NewTween(Kind kind, AnyAccess access, glm::vec4 end, float duration);
  void ReadStart(TweenSlot& t);
  void Apply(TweenSlot& t, bool final);
  glm::vec4 ShakeOffset(const TweenSlot& t, float progress) const;
  bool Alive(Common& c);
  bool IsEndless(const TweenSlot& t) const { return t.loops < 0; }
  float FullDuration(const TweenSlot& t) const;
  void Advance(TweenSlot& t, uint32_t index, double dt);
  void AdvanceSequence(SequenceSlot& s, uint32_t index, double dt);
  void CompleteTween(TweenSlot& t, uint32_t index);
  void KillTween(TweenSlot& t, uint32_t index);
  void KillSequence(SequenceSlot& s, uint32_t index);
  void Kill(const Tween& handle, bool complete);
  void Join(const Sequence& sequence, const Tween& tween);
  void AddNode(Node node);
  void FreeDead();
  void WarnGrowth(const char* what);

  TweenManagerToken* _token;
  Pool<TweenSlot> _tweens;
  Pool<SequenceSlot> _sequences;
  std::vector<Node> _nodes;
  std::vector<Node> _deadSlots;
  World& _world;
  uint32_t _seedCounter = 0x9e3779b9u;
  bool _warnedGrowth = false;
};

}  // namespace engine

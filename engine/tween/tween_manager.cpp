/*
 * Runs tweens and sequences in pooled slots that handles address by index and generation. Each
 * frame Update advances the standalone tweens and the sequences in creation order, and a sequence
 * advances its own members. Getters, setters and callbacks may kill animations or destroy their
 * owners, so liveness is tested again after such calls. Killing only marks and queues a slot;
 * FreeDead, at the end of Update, empties it and raises its generation for the next user.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace engine {

namespace {

constexpr double kEndEpsilon = 1e-6;  // float frame times summed in double land a hair short
constexpr int kDefaultTweens = 200;
constexpr int kDefaultSequences = 50;
constexpr size_t kMembersReserved = 8;

// Every value type is packed into a vec4, so start, end and change share one set of arithmetic.
// Unused components stay zero.
glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
glm::vec4 Pack(glm::vec2 v) { return {v, 0, 0}; }
glm::vec4 Pack(glm::vec3 v) { return {v, 0}; }
glm::vec4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
glm::vec4 Pack(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
// The packed order is x, y, z, w, but this constructor takes w first.
glm::quat UnpackQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Brings an angle into the range above -180 up to and including 180: 350 becomes -10, -190 becomes
// 170, and -180 becomes 180.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Replaces the token a slot holds; a null object just clears it. The counted token keeps the alive
// flag readable after the object itself is gone.
void Retain(LifeToken*& slot, Object* obj) {
  if (slot) slot->Release();
  slot = obj ? obj->Token() : nullptr;
  if (slot) slot->Retain();
}

// The seed and the index together select the generator's state, so the same pair gives the same
// direction again and ShakeOffset need not store its points. A vector too short to normalise
// becomes the x axis.
glm::vec3 RandomUnit(uint32_t seed, uint32_t i) {
  Pcg32 rng(static_cast<uint64_t>(seed) << 32 | i);
  glm::vec3 v(rng.NextFloat() * 2 - 1, rng.NextFloat() * 2 - 1, rng.NextFloat() * 2 - 1);
  const float len = glm::length(v);
  return len > 1e-4f ? v / len : glm::vec3(1, 0, 0);
}

}  // namespace

// ---- handles -------------------------------------------------------------------------------

Tween::Tween(TweenManagerToken* token, uint32_t index, uint32_t generation, bool sequence)
    : _token(token), _index(index), _generation(generation), _sequence(sequence) {
  if (_token) _token->Retain();
}
Tween::Tween(const Tween& o) : _token(o._token), _index(o._index), _generation(o._generation), _sequence(o._sequence) {
  if (_token) _token->Retain();
}
// The source gives up its reference and is left without a token, hence inactive; the reference
// count does not change.
Tween::Tween(Tween&& o) noexcept
    : _token(std::exchange(o._token, nullptr)), _index(o._index), _generation(o._generation), _sequence(o._sequence) {}
// The argument is already a copy or a moved handle. After the swap it holds the old token and
// releases it on return, which also covers self-assignment.
Tween& Tween::operator=(Tween o) noexcept {
  std::swap(_token, o._token);
  std::swap(_index, o._index);
  std::swap(_generation, o._generation);
  std::swap(_sequence, o._sequence);
  return *this;
}
Tween::~Tween() {
  if (_token) _token->Release();
}

bool Tween::IsActive() const {
  TweenManager* m = manager();
  return m && m->FindCommon(*this) != nullptr;
}
bool Tween::IsComplete() const {
  TweenManager* m = manager();
  const auto* c = m ? m->FindCommon(*this) : nullptr;
  return c && c->completed;
}
bool Tween::IsPlaying() const {
  TweenManager* m = manager();
  const auto* c = m ? m->FindCommon(*this) : nullptr;
  return c && c->playing && !c->completed;
}

// Without a live slot the result is 0. A 0.5 s tween with 3 loops gives 1.5, or 0.5 when loops are
// left out.
float Tween::Duration(bool includeLoops) const {
  TweenManager* m = manager();
  if (!m) return 0;
  if (!_sequence) {
    const auto* t = m->Find(_index, _generation);
    if (!t) return 0;
    if (!includeLoops) return t->duration;
    return t->loops < 0 ? std::numeric_limits<float>::infinity() : t->duration * std::max(1, t->loops);
  }
  auto* s = m->FindSequence(_index, _generation);
  if (!s) return 0;
  // Killed members are skipped and an empty group gives 0. The includeLoops flag has no effect on
  // a group.
  float longest = 0;
  for (const auto& member : s->members)
    if (const auto* t = m->Find(member.index, member.generation)) longest = std::max(longest, m->FullDuration(*t));
  return longest;
}

void Tween::Kill(bool complete) {
  if (TweenManager* m = manager()) m->Kill(*this, complete);
}
void Tween::Pause() {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this)) c->playing = false;
}
void Tween::Play() {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this)) c->playing = true;
}

Tween& Tween::SetEase(Ease ease) {
  // A sequence has no easing or loops of its own, so SetEase and SetLoops ignore one.
  if (TweenManager* m = manager(); m && !_sequence)
    if (auto* t = m->Find(_index, _generation)) t->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this); c && !c->delayDone) c->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenManager* m = manager(); m && !_sequence)
    if (auto* t = m->Find(_index, _generation)) {
      t->loops = loops < 0 ? -1 : std::max(1, loops);
      t->loopType = type;
    }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this)) c->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetLink(Object* owner) {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this)) Retain(c->link, owner);
  return *this;
}
Tween& Tween::SetTarget(Object* target) {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this)) Retain(c->target, target);
  return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this)) c->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this)) c->onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenManager* m = manager())
    if (auto* c = m->FindCommon(*this)) c->onComplete = std::move(callback);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (TweenManager* m = manager()) m->Join(*this, tween);
  return *this;
}

// ---- manager -------------------------------------------------------------------------------

template <class Slot>
void TweenManager::Pool<Slot>::Grow(size_t atLeast) {
  // Storage grows by whole chunks and existing chunks stay where they are, so a slot reference
  // held across a callback remains valid when that callback creates tweens.
  while (capacity() < atLeast) {
    const auto first = static_cast<uint32_t>(capacity());
    chunks.push_back(std::make_unique<Slot[]>(kChunk));
    // Room for every slot index is reserved now, so handing slots back in FreeDead does not
    // allocate.
    free.reserve(capacity());
    // Lowest indices are handed out first.
    for (uint32_t i = kChunk; i-- > 0;) free.push_back(first + i);
  }
}

TweenManager::TweenManager(World& world) : _token(new TweenManagerToken{this}), _world(world) {
  SetCapacity(kDefaultTweens, kDefaultSequences);
  world.AddStageHook(Stage::Tweens, [this] { Update(_world.clock().deltaTime, _world.clock().unscaledDeltaTime); });
}

TweenManager::~TweenManager() {
  // KillAll only queues the slots, so FreeDead must follow to drop their callbacks and owner
  // tokens. Clearing the manager pointer then makes the remaining handles inert; the token itself
  // lives until the last of them releases it.
  KillAll();
  FreeDead();
  _token->manager = nullptr;
  _token->Release();
}

TweenManager& TweenManager::Current() { return World::Current()->Service<TweenManager>(); }

// Capacity only ever grows. The pools come first, because the node and dead lists are then
// reserved for the combined total.
void TweenManager::SetCapacity(int tweens, int sequences) {
  tweens = std::max(tweens, 1);
  sequences = std::max(sequences, 1);
  if (_tweens.capacity() < static_cast<size_t>(tweens)) _tweens.Grow(tweens);
  if (_sequences.capacity() < static_cast<size_t>(sequences)) {
    const size_t before = _sequences.capacity();
    _sequences.Grow(sequences);
    for (size_t i = before; i < _sequences.capacity(); ++i) _sequences[i].members.reserve(kMembersReserved);
  }
  const size_t all = _tweens.capacity() + _sequences.capacity();
  _nodes.reserve(all);
  _deadSlots.reserve(all);
}

void TweenManager::WarnGrowth(const char* what) {
  // One warning per manager is enough, whichever pool or list grew first.
  if (_warnedGrowth) return;
  _warnedGrowth = true;
  Log::Warning(std::string("Tween capacity exceeded (") + what + "); raise it with SetCapacity to keep frames allocation-free.");
}

void TweenManager::AddNode(Node node) {
  if (_nodes.size() == _nodes.capacity()) WarnGrowth("live animations");
  _nodes.push_back(node);
}

// A killed slot is no longer found even before FreeDead has emptied it, so handles go stale at the
// moment of the kill.
TweenManager::TweenSlot* TweenManager::Find(uint32_t index, uint32_t generation) {
  if (index >= _tweens.capacity()) return nullptr;
  TweenSlot& t = _tweens[index];
  return t.used && !t.dead && t.generation == generation ? &t : nullptr;
}

TweenManager::SequenceSlot* TweenManager::FindSequence(uint32_t index, uint32_t generation) {
  if (index >= _sequences.capacity()) return nullptr;
  SequenceSlot& s = _sequences[index];
  return s.used && !s.dead && s.generation == generation ? &s : nullptr;
}

TweenManager::Common* TweenManager::FindCommon(const Tween& h) {
  if (h._sequence) return FindSequence(h._index, h._generation);
  return Find(h._index, h._generation);
}
const TweenManager::Common* TweenManager::FindCommon(const Tween& h) const {
  return const_cast<TweenManager*>(this)->FindCommon(h);
}

Tween TweenManager::NewTween(Kind kind, AnyAccess access, glm::vec4 end, float duration) {
  if (_tweens.free.empty()) {
    WarnGrowth("tweens");
    // Asking for one more slot adds a whole chunk. The two lists below are enlarged to match, so
    // they do not have to grow separately.
    _tweens.Grow(_tweens.capacity() + 1);
    _nodes.reserve(_tweens.capacity() + _sequences.capacity());
    _deadSlots.reserve(_nodes.capacity());
  }
  const uint32_t index = _tweens.free.back();
  _tweens.free.pop_back();
  TweenSlot& t = _tweens[index];
  // The generation must survive the reset below; otherwise a handle to the slot's previous tween
  // could match the new one.
  const uint32_t generation = t.generation;
  static_cast<Common&>(t) = Common{};
  t.generation = generation;
  t.used = true;
  t.kind = kind;
  t.wrapAngles = t.shake = t.inSequence = false;
  t.ease = kDefaultEase;
  t.loopType = LoopType::Restart;
  t.loops = 1;
  t.duration = std::max(0.0f, duration);
  t.elapsed = 0;
  t.start = t.change = glm::vec4(0);
  t.end = end;
  t.access = std::move(access);
  ++_tweens.live;
  AddNode({index, generation, false});
  return Tween(_token, index, generation, false);
}

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return NewTween(Kind::Float, Access<float>{std::move(get), std::move(set)}, Pack(end), duration);
}
Tween TweenManager::To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                       float duration) {
  return NewTween(Kind::Vec2, Access<glm::vec2>{std::move(get), std::move(set)}, Pack(end), duration);
}
Tween TweenManager::To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                       float duration) {
  return NewTween(Kind::Vec3, Access<glm::vec3>{std::move(get), std::move(set)}, Pack(end), duration);
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return NewTween(Kind::Color, Access<Color>{std::move(get), std::move(set)}, Pack(end), duration);
}
Tween TweenManager::To(std::function<glm::quat()> get, std::function<void(glm::quat)> set, glm::quat end,
                       float duration) {
  // A unit end rotation is needed for the difference worked out in ReadStart to be a pure
  // rotation.
  return NewTween(Kind::Quat, Access<glm::quat>{std::move(get), std::move(set)}, Pack(glm::normalize(end)), duration);
}
Tween TweenManager::ToEulerShortest(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                                    glm::vec3 end, float duration) {
  Tween h = To(std::move(get), std::move(set), end, duration);
  // The flag can be set after creation because the change is not computed until the tween starts.
  // Going from 350 to 10 gives a change of 20 instead of -340, so the value ends at 370.
  _tweens[h._index].wrapAngles = true;
  return h;
}
Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  // The getter returns the captured constant, so there is no property to read at the start.
  return To([from] { return from; }, std::move(onValue), to, duration);
}
Tween TweenManager::Shake(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, float duration,
                          glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
  // The strength travels in the end value, where ShakeOffset reads it as a scale per axis and not
  // as a target.
  Tween h = To(std::move(get), std::move(set), strength, duration);
  TweenSlot& t = _tweens[h._index];
  t.shake = true;
  t.ease = Ease::Linear;
  t.vibrato = std::max(vibrato, 1);
  t.randomness = std::clamp(randomness, 0.0f, 180.0f);
  t.fadeOut = fadeOut;
  // Stepping the counter gives successive shakes different seeds. The unsigned arithmetic wraps
  // round by design of the type.
  _seedCounter = _seedCounter * 747796405u + 2891336453u;
  t.seed = _seedCounter;
  return h;
}

Sequence TweenManager::CreateSequence() {
  if (_sequences.free.empty()) {
    WarnGrowth("sequences");
    const size_t before = _sequences.capacity();
    _sequences.Grow(before + 1);
    // Only the newly added slots need their member lists reserved; the earlier ones already have
    // theirs.
    for (size_t i = before; i < _sequences.capacity(); ++i) _sequences[i].members.reserve(kMembersReserved);
    _nodes.reserve(_tweens.capacity() + _sequences.capacity());
    _deadSlots.reserve(_nodes.capacity());
  }
  const uint32_t index = _sequences.free.back();
  _sequences.free.pop_back();
  SequenceSlot& s = _sequences[index];
  const uint32_t generation = s.generation;
  static_cast<Common&>(s) = Common{};
  s.generation = generation;
  s.used = true;
  s.members.clear();
  s.completedMembers = 0;
  ++_sequences.live;
  AddNode({index, generation, true});
  return Sequence(_token, index, generation, true);
}

void TweenManager::Join(const Sequence& sequence, const Tween& tween) {
  SequenceSlot* s = FindSequence(sequence._index, sequence._generation);
  // Stale groups, nested sequences and tweens of another manager are ignored without a message, as
  // is a tween that already belongs to a group.
  if (!s || tween._sequence || tween._token != sequence._token) return;
  TweenSlot* t = Find(tween._index, tween._generation);
  if (!t || t->inSequence) return;
  t->inSequence = true;
  t->sequence = sequence._index;
  t->fresh = false;  // the group's clock decides when it begins
  s->members.push_back({tween._index, tween._generation});
}

// Unlike the handle's Duration for a single tween, this includes the delay: 0.2 s of delay and 3
// loops of 0.5 s give 1.7.
float TweenManager::FullDuration(const TweenSlot& t) const {
  if (t.loops < 0) return std::numeric_limits<float>::infinity();
  return t.delay + t.duration * std::max(1, t.loops);
}

// False once killed, or once the owner or target is gone: such a tween must not be called back.
bool TweenManager::Alive(Common& c) {
  // The link and the target count only when set, so a tween with neither ends only by finishing or
  // being killed.
  return !c.dead && !(c.link && !c.link->alive) && !(c.target && !c.target->alive);
}

void TweenManager::ReadStart(TweenSlot& t) {
  std::visit(
      [&](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (!std::is_same_v<A, std::monostate>)
          if (a.get) t.start = Pack(a.get());
      },
      t.access);
  // A shake needs only the rest value, to which its offsets are added.
  if (t.shake) return;
  if (t.kind == Kind::Quat) {
    const glm::quat from = glm::normalize(UnpackQuat(t.start));
    t.start = Pack(from);
    // This is the rotation that, applied on the left of the start, gives the end. It is stored as
    // an axis in xyz and an angle in w, so Apply can scale the angle by the progress.
    glm::quat delta = UnpackQuat(t.end) * glm::inverse(from);
    if (delta.w < 0) delta = -delta;  // the shorter way round
    // This is the sine of half the angle and the length of the vector part. Near zero there is
    // practically no rotation, so a fixed axis replaces the division.
    const float s = std::sqrt(std::max(0.0f, 1.0f - delta.w * delta.w));
    // Rounding can push w just past 1, where acos would return NaN. A w of 0.7071 gives about
    // 1.571 radians, a quarter turn.
    const float angle = 2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
    const glm::vec3 axis = s > 1e-6f ? glm::vec3(delta.x, delta.y, delta.z) / s : glm::vec3(0, 0, 1);
    t.change = glm::vec4(axis, angle);
    return;
  }
  t.change = t.end - t.start;
  if (t.wrapAngles)
    for (int i = 0; i < 3; ++i) t.change[i] = WrapDegrees(t.change[i]);
}

glm::vec4 TweenManager::ShakeOffset(const TweenSlot& t, float progress) const {
  // The path is a chain of straight segments between points. With vibrato 10 and 0.5 s there are 5
  // segments; progress 0.5 gives x = 2.5, halfway from point 2 to point 3.
  const int points = std::max(2, static_cast<int>(t.vibrato * t.duration));
  const float x = std::clamp(progress, 0.0f, 1.0f) * points;
  // At progress 1 x equals the number of points; the limit keeps it in the last segment with f =
  // 1.
  const int seg = std::min(static_cast<int>(x), points - 1);
  const float f = x - seg;
  const glm::vec3 base = RandomUnit(t.seed, 0);
  const float spread = t.randomness / 90.0f;
  auto point = [&](int i) -> glm::vec3 {
    // Both ends are zero, so the shake leaves from the rest value and returns to it.
    if (i <= 0 || i >= points) return glm::vec3(0);
    // Odd points lie on the opposite side of even ones. A randomness of 0 keeps them on one line,
    // and 90 adds a random vector as long as the base direction.
    glm::vec3 dir = (i % 2 ? -base : base) + spread * RandomUnit(t.seed, static_cast<uint32_t>(i));
    const float len = glm::length(dir);
    dir = len > 1e-4f ? dir / len : base;
    // With 5 segments, point 1 keeps 0.8 of the strength and point 4 keeps 0.2.
    const float fade = t.fadeOut ? 1.0f - static_cast<float>(i) / points : 1.0f;
    return dir * glm::vec3(t.end) * fade;
  };
  return glm::vec4(glm::mix(point(seg), point(seg + 1), f), 0);
}

void TweenManager::Apply(TweenSlot& t, bool final) {
  int cycle = 0;
  float p = 1;
  // The end is set explicitly, because dividing would land on the next cycle: 1.5 s into 3 loops
  // of 0.5 s gives cycle 3 at progress 0 instead of cycle 2 at 1.
  if (final) {
    cycle = std::max(1, t.loops) - 1;
  } else if (t.duration > 0) {
    // With a duration of 0.5 and 1.2 elapsed, two cycles are done and the third is at 0.4.
    const double c = std::floor(t.elapsed / t.duration);
    // The cap keeps the conversion to int in range for a tween that loops for a very long time.
    cycle = static_cast<int>(std::min(c, 1e9));
    p = static_cast<float>((t.elapsed - c * t.duration) / t.duration);
  }
  // Odd cycles run backwards, so a tween with 2 yoyo loops finishes on its start value.
  if (t.loopType == LoopType::Yoyo && cycle % 2 == 1) p = 1 - p;
  const float e = EaseValue(t.ease, p);
  // Whole finished cycles are added to the eased part: halfway through the third cycle's change, k
  // is 2.5.
  const float k = t.loopType == LoopType::Incremental ? static_cast<float>(cycle) + e : e;

  glm::vec4 v;
  if (t.shake)
    v = t.start + ShakeOffset(t, final ? 1.0f : e);
  else if (t.kind == Kind::Quat)
    v = Pack(glm::normalize(glm::angleAxis(t.change.w * k, glm::vec3(t.change)) * UnpackQuat(t.start)));
  else
    v = t.start + t.change * k;

  std::visit(
      [&](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, Access<float>>) {
          if (a.set) a.set(v.x);
        } else if constexpr (std::is_same_v<A, Access<glm::vec2>>) {
          if (a.set) a.set(glm::vec2(v));
        } else if constexpr (std::is_same_v<A, Access<glm::vec3>>) {
          if (a.set) a.set(glm::vec3(v));
        } else if constexpr (std::is_same_v<A, Access<Color>>) {
          if (a.set) a.set(Color(v.x, v.y, v.z, v.w));
        } else if constexpr (std::is_same_v<A, Access<glm::quat>>) {
          if (a.set) a.set(UnpackQuat(v));
        }
      },
      t.access);
}

void TweenManager::Advance(TweenSlot& t, uint32_t index, double dt) {
  if (!Alive(t)) return KillTween(t, index);
  if (!t.playing || t.completed) return;
  // The first update contributes no time, so a new tween shows its start value before it moves.
  // Joined tweens have this flag cleared, as their group applies the same rule.
  if (t.fresh) {
    t.fresh = false;
    dt = 0;
  }
  if (!t.delayDone) {
    t.delayElapsed += static_cast<float>(dt);
    if (t.delayElapsed < t.delay) return;
    // Time beyond the delay goes to the animation: with a delay of 0.3 and 0.35 elapsed, 0.05 s is
    // left to play.
    dt = t.delayElapsed - t.delay;
    t.delayDone = true;
  }
  if (!t.started) {
    t.started = true;
    if (t.onStart) t.onStart();
    // The callback, and then the getter, may kill the tween or destroy its owner, so both are
    // followed by a test.
    if (!Alive(t)) return KillTween(t, index);
    ReadStart(t);
    if (!Alive(t)) return KillTween(t, index);
  }
  t.elapsed += dt;
  // An endless tween never gets past this test, whatever time has elapsed.
  const bool ends = !IsEndless(t) && t.elapsed >= t.duration * std::max(1, t.loops) - kEndEpsilon;
  if (ends) return CompleteTween(t, index);
  Apply(t, false);
  if (!Alive(t)) return KillTween(t, index);
  if (t.onUpdate) t.onUpdate();
  if (!Alive(t)) return KillTween(t, index);
}

void TweenManager::CompleteTween(TweenSlot& t, uint32_t index) {
  // Kill can complete a tween that is still waiting out its delay, so the start step is made up
  // here; without it the change would still be zero.
  if (!t.started) {
    t.started = t.delayDone = true;
    if (t.onStart) t.onStart();
    if (!Alive(t)) return KillTween(t, index);
    ReadStart(t);
  }
  // Set before the setter and callbacks run, so that a Kill with complete from inside one of them
  // does not complete the tween a second time.
  t.completed = true;
  t.elapsed = static_cast<double>(t.duration) * std::max(1, t.loops);
  // The count later tells the group whether its members finished or were merely killed.
  if (t.inSequence)
    if (SequenceSlot* s = &_sequences[t.sequence]; s->used && !s->dead) ++s->completedMembers;
  if (!Alive(t)) return KillTween(t, index);
  Apply(t, true);
  if (!Alive(t)) return KillTween(t, index);
  if (t.onUpdate) t.onUpdate();
  if (!Alive(t)) return KillTween(t, index);
  if (t.onComplete) t.onComplete();
  // A member stays in place, completed, until its group is killed.
  if (!t.inSequence) KillTween(t, index);
}

// The slot's contents are left alone, since the callback now running may be stored in it. The
// queued flag makes repeated kills harmless, so a slot enters the list once.
void TweenManager::KillTween(TweenSlot& t, uint32_t index) {
  if (!t.used || t.queued) return;
  t.dead = t.queued = true;
  _deadSlots.push_back({index, t.generation, false});
}

void TweenManager::KillSequence(SequenceSlot& s, uint32_t index) {
  if (!s.used || s.queued) return;
  s.dead = s.queued = true;
  for (const auto& m : s.members)
    if (TweenSlot* t = Find(m.index, m.generation)) KillTween(*t, m.index);
  _deadSlots.push_back({index, s.generation, true});
}

void TweenManager::Kill(const Tween& h, bool complete) {
  if (!h._sequence) {
    TweenSlot* t = Find(h._index, h._generation);
    if (!t) return;
    if (complete && !IsEndless(*t) && !t->completed && Alive(*t)) {
      const bool member = t->inSequence;
      CompleteTween(*t, h._index);
      // A standalone tween was killed by CompleteTween; a member was only marked completed and is
      // killed below.
      if (!member) return;  // already discarded
    }
    KillTween(*t, h._index);
    return;
  }
  SequenceSlot* s = FindSequence(h._index, h._generation);
  if (!s) return;
  if (complete && Alive(*s) && !s->completed) {
    if (!s->started) {
      s->started = s->delayDone = true;
      if (s->onStart) s->onStart();
    }
    bool endless = false;
    // The size is read again on every pass, so tweens joined by a callback are completed as well.
    for (size_t i = 0; i < s->members.size() && Alive(*s); ++i) {
      TweenSlot* t = Find(s->members[i].index, s->members[i].generation);
      if (!t || t->completed) continue;
      if (IsEndless(*t))
        endless = true;
      else if (Alive(*t))
        CompleteTween(*t, s->members[i].index);
    }
    if (!endless && Alive(*s)) {
      s->completed = true;
      if (s->onComplete) s->onComplete();
    }
  }
  KillSequence(*s, h._index);
}

void TweenManager::AdvanceSequence(SequenceSlot& s, uint32_t index, double dt) {
  if (!Alive(s)) return KillSequence(s, index);
  if (!s.playing || s.completed) return;
  if (s.fresh) {
    s.fresh = false;
    dt = 0;
  }
  if (!s.delayDone) {
    s.delayElapsed += static_cast<float>(dt);
    if (s.delayElapsed < s.delay) return;
    dt = s.delayElapsed - s.delay;
    s.delayDone = true;
  }
  if (!s.started) {
    s.started = true;
    if (s.onStart) s.onStart();
    if (!Alive(s)) return KillSequence(s, index);
  }
  bool running = false;
  // Members joined by a callback during this pass are not advanced until the next frame; the loop
  // further down only checks whether they keep the group running.
  const size_t count = s.members.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied, because a callback that joins another tween may reallocate the member list.
    const Member m = s.members[i];
    TweenSlot* t = Find(m.index, m.generation);
    if (!t || t->completed) continue;
    // Members receive the group's time step, so their own unscaled setting is not consulted.
    Advance(*t, m.index, dt);
    if (!Alive(s)) return KillSequence(s, index);
    if (Find(m.index, m.generation) && !t->completed) running = true;
  }
  for (size_t i = count; i < s.members.size() && !running; ++i)
    if (TweenSlot* t = Find(s.members[i].index, s.members[i].generation); t && !t->completed) running = true;
  if (s.onUpdate) s.onUpdate();
  if (!Alive(s)) return KillSequence(s, index);
  if (running) return;
  // No member is left running and none ever finished, so all were killed and the group ends
  // without OnComplete. A group with no members passes this test and completes.
  if (!s.members.empty() && s.completedMembers == 0) return KillSequence(s, index);
  s.completed = true;
  if (s.onComplete) s.onComplete();
  KillSequence(s, index);
}

void TweenManager::KillAll() {
  // Killing appends to the dead list and leaves the node list untouched, so the loop can go on. No
  // OnComplete runs.
  for (const Node& n : _nodes) {
    if (n.sequence) {
      if (SequenceSlot* s = FindSequence(n.index, n.generation)) KillSequence(*s, n.index);
    } else if (TweenSlot* t = Find(n.index, n.generation)) {
      KillTween(*t, n.index);
    }
  }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // Animations created by callbacks during this loop lie beyond the count and wait for the next
  // frame. Nodes are copied because such an addition may reallocate the list.
  const size_t count = _nodes.size();
  for (size_t i = 0; i < count; ++i) {
    const Node n = _nodes[i];
    if (n.sequence) {
      if (SequenceSlot* s = FindSequence(n.index, n.generation))
        AdvanceSequence(*s, n.index, s->unscaled ? unscaledDeltaTime : deltaTime);
    } else if (TweenSlot* t = Find(n.index, n.generation); t && !t->inSequence) {
      Advance(*t, n.index, t->unscaled ? unscaledDeltaTime : deltaTime);
    }
  }
  FreeDead();
}

void TweenManager::FreeDead() {
  for (const Node& d : _deadSlots) {
    Common* c;
    if (d.sequence) {
      SequenceSlot& s = _sequences[d.index];
      s.members.clear();
      c = &s;
      _sequences.free.push_back(d.index);
      --_sequences.live;
    } else {
      TweenSlot& t = _tweens[d.index];
      // Dropping the accessors here, and the callbacks below, also releases whatever they
      // captured.
      t.access = std::monostate{};
      c = &t;
      _tweens.free.push_back(d.index);
      --_tweens.live;
    }
    c->onStart = nullptr;
    c->onUpdate = nullptr;
    c->onComplete = nullptr;
    Retain(c->link, nullptr);
    Retain(c->target, nullptr);
    c->used = false;
    c->dead = c->queued = false;
    // From now on the old handles no longer match, even after the slot is reused.
    ++c->generation;
  }
  _deadSlots.clear();
  // Nodes of joined tweens go too, because their group's member list now leads to them.
  std::erase_if(_nodes, [&](const Node& n) {
    if (n.sequence) return FindSequence(n.index, n.generation) == nullptr;
    const TweenSlot* t = Find(n.index, n.generation);
    return t == nullptr || t->inSequence;
  });
}

}  // namespace engine

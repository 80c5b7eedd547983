// Tweens that die with their owner or target, capacity, and allocation-free updates.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/tween_fixture.h"

// The replacement pair below is matched; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Counts heap allocations while armed (for the whole test binary; only these tests arm it).
std::atomic<bool> g_countAllocations{false};
// Atomic because operator new can be called from any thread. Relaxed order is enough for a plain
// tally.
std::atomic<long> g_allocations{0};

// Returns null on failure and leaves the choice between throwing and returning null to the
// operators below. An alignment of 0 means no special demand and takes the malloc path.
void* Allocate(std::size_t size, std::size_t alignment = 0) noexcept {
  if (g_countAllocations.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which AllocateOrThrow would take for exhaustion, while operator new
  // must give a non-null pointer even for size 0.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
  // requires: 100 bytes at alignment 64 become 163 / 64 * 64 = 128.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
  if (void* p = Allocate(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every form is replaced, so that nothing (the GL driver uses the nothrow form) pairs one of ours
// with the library's, which sanitizers refuse.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
// The nothrow forms are noexcept and must report failure as null, so they call Allocate directly.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
// free accepts memory from both malloc and aligned_alloc, and ignores null, so each delete form
// can disregard the size and alignment it is given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

// Adds no behaviour; it exists to be a component whose destruction ends the tweens linked to it.
class Owner : public engine::Behaviour {};

TEST_F(TweenTest, DestroyedOwnerKillsItsTweensWithoutCallbacks) {
  auto* go = engine::GameObject::Create("owner");
  auto* owner = go->AddComponent<Owner>();
  int calls = 0;
  auto t = FloatTo(1, 1).SetLink(owner).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  Step(2);
  // One update for the frame at time zero and one for the next.
  EXPECT_EQ(calls, 2);
  engine::Destroy(go);  // carried out at the end of this frame, after the tween stage
  Step();
  // The third update still runs because destruction waits for the end of the frame. From then on
  // the count must stay at 3, even after a completing kill through the old handle.
  EXPECT_EQ(calls, 3);
  Step();
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, ReadyMadeTweenDiesWithItsTarget) {
  auto* go = engine::GameObject::CreateUI("panel");
  auto* group = go->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  // No link is set here, so the tie to the target's lifetime has to come from Fade itself.
  auto t = engine::UiTweens::Fade(group, 1, 1).SetEase(engine::Ease::Linear);
  Step(3);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  engine::DestroyImmediate(go);
  Step();  // would write into freed memory if the tween lived on
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ReadyMadeFormsWriteTheirProperty) {
  auto* go = engine::GameObject::CreateUI("rect");
  auto* rect = go->rectTransform();
  rect->anchoredPosition = {0, 0};
  engine::Tweens::AnchorPos(rect, {10, 20}, 1).SetEase(engine::Ease::Linear);
  engine::Tweens::SizeDelta(rect, {0, 0}, 1).SetEase(engine::Ease::Linear);
  engine::Tweens::LocalScale(rect, 3.0f, 1).SetEase(engine::Ease::Linear);
  engine::Tweens::LocalRotate(rect, glm::vec3(0, 0, 90), 1).SetEase(engine::Ease::Linear);
  Step(3);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(5, 10));
  // Halfway to zero is 50, so this relies on the rect starting with a size of 100 by 100.
  EXPECT_EQ(rect->sizeDelta, glm::vec2(50, 50));
  EXPECT_EQ(rect->localScale, glm::vec3(2));
  EXPECT_NEAR(rect->localEulerAngles().z, 45, 1e-3);
}

TEST_F(TweenTest, CapacityReservesThePoolsAndGrowsPastThemWithOneWarning) {
  tweens.SetCapacity(500, 200);
  EXPECT_GE(tweens.TweenCapacity(), 500);
  EXPECT_GE(tweens.SequenceCapacity(), 200);
  engine::LogCapture log;
  std::vector<engine::Tween> live;
  for (int i = 0; i < 300; ++i) live.push_back(FloatTo(1, 10));  // group members count as tweens
  // 300 loose tweens plus 200 members make 500, which together with 200 groups uses the reserved
  // numbers exactly and so must not warn.
  for (int i = 0; i < 200; ++i) tweens.CreateSequence().Join(FloatTo(1, 10));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  // Read back instead of assuming 500, since the pool may be larger than requested. The loop that
  // follows then passes the real limit.
  const int before = tweens.TweenCapacity();
  while (tweens.ActiveTweens() <= before) FloatTo(1, 10);
  EXPECT_GT(tweens.TweenCapacity(), before);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  Step();
  // Handles made before the pool grew must still find their tweens afterwards.
  EXPECT_TRUE(live.front().IsActive());
  EXPECT_TRUE(live.back().IsActive());
}

TEST_F(TweenTest, WarmUpdatesAndRecycledTweensAllocateNothing) {
  tweens.SetCapacity(500, 200);
  // Both vectors get their full size before counting starts, so createAll only writes into
  // existing elements.
  std::vector<float> values(500);
  std::vector<engine::Tween> handles(500);
  auto createAll = [&] {
    for (int i = 0; i < 500; ++i) {
      float* v = &values[i];
      handles[i] = tweens.Value(0, 1, 0.5f + i * 0.001f, [v](float x) { *v = x; })
                       .SetLoops(i % 3 ? 2 : -1, engine::LoopType::Yoyo)
                       .OnUpdate([v] { *v += 0; });
    }
  };
  createAll();
  Step(4);  // warm: a few finish
  // Every third tween is endless and would never give up its slot. Killing all 500 and stepping
  // once frees the slots; otherwise the second createAll would need 500 more than were reserved
  // and the pool would grow.
  for (auto& h : handles) h.Kill();
  Step();
  g_allocations = 0;
  g_countAllocations = true;
  createAll();  // small callbacks fit in place, pooled slots are reused
  world.Steps(30, 1.0 / 60);
  // Disarmed before the checks so that only creation and the 30 updates are counted.
  g_countAllocations = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(values[0], 0);
}

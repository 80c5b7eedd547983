// One tween update pass over 500 live tweens (the game's reserved capacity), a mix of value
// tweens, property tweens and tweens inside parallel groups.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

static void BM_TweenUpdate500(benchmark::State& state) {
  engine::World world;
  auto& tweens = engine::TweenManager::Current();
  tweens.SetCapacity(500, 200);
  std::vector<float> values(500);
  int groups = 0;
  for (int i = 0; i < 500; ++i) {
    float* v = &values[i];
    auto t = i % 2 ? tweens.Value(0, 1, 1 + i * 0.01f, [v](float x) { *v = x; })
                   : tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1 + i * 0.01f);
    t.SetLoops(-1, i % 3 ? engine::LoopType::Yoyo : engine::LoopType::Restart)
        .SetEase(static_cast<engine::Ease>(i % engine::kEaseCount));
    if (i % 5 == 0) {
      tweens.CreateSequence().Join(t);
      ++groups;
    }
  }
  tweens.Update(0, 0);  // starts them all
  for (auto _ : state) {
    tweens.Update(1.0f / 60, 1.0f / 60);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tweens"] = tweens.ActiveTweens();
  state.counters["groups"] = groups;
}
BENCHMARK(BM_TweenUpdate500);

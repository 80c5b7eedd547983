// The batch service's reason to exist: one dispatch pass over many behaviours, and the churn of
// registering and unregistering them.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "framework/core/batch_service.h"

namespace {

struct Counter : game::BatchedBehaviour {
  int calls = 0;
  void BatchedUpdate() override { ++calls; }
  game::DeclaredMethods DeclaredBatchedMethods() const override { return DeclareBatched<Counter>({.HasUpdate = true}); }
};

void BM_DispatchPass(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  engine::GameObject* root = engine::GameObject::Create("root");
  for (int i = 0; i < n; ++i) engine::GameObject::Create("c", root)->AddComponent<Counter>();
  auto* service = game::MonoBatchService::Instance();
  for (auto _ : state) service->OnUpdate();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DispatchPass)->Arg(10000);

void BM_RegisterUnregisterChurn(benchmark::State& state) {
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  engine::GameObject* root = engine::GameObject::Create("root");
  std::vector<Counter*> all;
  for (int i = 0; i < n; ++i) all.push_back(engine::GameObject::Create("c", root)->AddComponent<Counter>());
  auto* service = game::MonoBatchService::Instance();
  size_t i = 0;
  for (auto _ : state) {
    // Remove one from the middle and add it back: the linear search is the cost that matters.
    Counter* c = all[(i++ * 7919) % all.size()];
    service->RemoveBatchedBehaviour(c);
    service->AddBatchedBehaviour(c);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegisterUnregisterChurn)->Arg(10000);

}  // namespace

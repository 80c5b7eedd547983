#include "framework/latency/phone_latency_data_split.h"

#include "engine/core/log.h"
#include "framework/latency/latency_data.h"
#include "framework/util/func_go.h"
#include "framework/util/stop_watch.h"

namespace game {

// A few frames in, so the scene's own start-up does not count in the measurement.
void PhoneLatencyDataSplit::Start() { StartRoutine(KivFuncGO::JumpFrame([this] { Run(); }, 10)); }

void PhoneLatencyDataSplit::Run() {
  IStopWatch::Start();
  KivLatencyData::FromDB(text);
  const float latency = KivLatencyData::GetLatency();
  engine::Log::Info(std::to_string(latency));
  const double ms = IStopWatch::Stop();
  engine::Log::Info("Latency tables built and looked up in " + std::to_string(ms) + " ms");
}

}  // namespace game

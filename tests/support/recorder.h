#pragma once
// A component that records the hooks it receives as "tag:Hook" lines, for lifecycle tables.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace tt::test {

class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr, std::string tag = "") : log(log), tag(std::move(tag)) {}
  std::vector<std::string>* log;
  std::string tag;
  int value = 0;  // a field a builder sets before Awake
  int valueSeenInAwake = -1;

 protected:
  void Awake() override {
    valueSeenInAwake = value;
    Add("Awake");
  }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  unsigned Phases() const override {
    return engine::kPhaseUpdate | engine::kPhaseFixedUpdate | engine::kPhaseLateUpdate;
  }

 private:
  void Add(const char* hook) {
    if (log) log->push_back(tag.empty() ? std::string(hook) : tag + ":" + hook);
  }
};

}  // namespace tt::test

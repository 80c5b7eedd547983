#pragma once
// KivScrollerNormal: hides the contents (first child) of list entries outside the band between
// TopContent and BottomContent, so a long scrolling list draws only what can be seen.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "framework/core/batch_service.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class KivScrollerNormal : public BatchedBehaviour {
 public:
  engine::RectTransform* TopContent = nullptr;
  engine::RectTransform* BottomContent = nullptr;
  engine::RectTransform* Content = nullptr;
  bool InitializeOnStart = false;
  bool ResetOnEnable = false;
  int NumberOfElementShowing = 0;
  std::vector<engine::Ref<engine::GameObject>> elements;

  void Initialize();
  bool isInitialized() const { return _initialized; }

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  unsigned Phases() const override { return engine::kPhaseUpdate; }

 private:
  bool _initialized = false;
};

}  // namespace game

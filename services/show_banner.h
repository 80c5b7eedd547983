#pragma once
// ShowBanner: put on a screen that carries the banner. Each time it becomes active it probes the
// network; with an answer and a loaded banner it shows the banner and its backdrop, else hides
// both. The probe is answered a few frames later, so an unreachable network never holds a frame.
// While the banner shows, the screen's content areas give up the banner's height at the bottom,
// so the banner never covers a button. A banner that loads while the screen shows appears then.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
}

namespace game {

class ShowBanner : public engine::Behaviour {
 public:
  static inline engine::Ref<ShowBanner> instance;  // the last one created

  engine::Ref<engine::GameObject> panelBlack;
  // Stretched layout rectangles whose bottom edge rises by the banner's height while it shows.
  std::vector<engine::RectTransform*> contentAreas;

  bool bannerShown() const { return _reserved > 0; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;
  unsigned Phases() const override { return engine::kPhaseUpdate; }

 private:
  void Apply(bool connected);
  void Hide();
  // Moves the content areas' bottom edges up by height (0: back where they were built).
  void Reserve(float height);

  int _probe = 0;  // answers of earlier activations are ignored
  float _reserved = 0;
  bool _waitingForLoad = false;  // online, but the banner has not loaded yet
};

}  // namespace game

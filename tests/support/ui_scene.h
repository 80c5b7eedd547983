#pragma once
// A headless UI scene for widget tests: a canvas at a chosen screen size with a simulated pointer,
// boxes placed by their centre in the canvas's reference units, and tap / drag helpers.
#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_simulator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/support/test_world.h"

namespace tt::test {

class UiScene {
 public:
  explicit UiScene(glm::vec2 screen = {1080, 2160}) : sim(engine::InputSimulator::Install(tw.world())) {
    sim.SetScreen(screen);
    canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    tw.Step();
  }

  // A box centred at centre (parent's units from its bottom-left corner), with an image unless asked.
  engine::GameObject* Box(const char* name, engine::GameObject* parent, glm::vec2 centre, glm::vec2 size,
                          bool image = true) {
    auto* go = engine::GameObject::CreateUI(name, parent ? parent : canvas);
    auto* rt = go->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    if (image) go->AddComponent<engine::Image>();
    return go;
  }

  void Tap(glm::vec2 pixel, int finger = 0) {
    sim.FingerDown(finger, pixel);
    tw.Step();
    sim.FingerUp(finger);
    tw.Step();
  }
  // Presses at from and moves in equal steps, one per frame, to to (the finger stays down).
  void DragSteps(glm::vec2 from, glm::vec2 to, int steps, int finger = 0) {
    sim.FingerDown(finger, from);
    tw.Step();
    for (int i = 1; i <= steps; ++i) {
      sim.DragTo(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      tw.Step();
    }
  }

  TestWorld tw;
  engine::InputSimulator& sim;
  engine::GameObject* canvas = nullptr;
};

}  // namespace tt::test

#pragma once
// MainCameraController: the user-interface camera, set up once: depth only, its own render
// layers, orthographic, drawn first. MainCanvasController attaches a canvas to it.
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "framework/core/singleton.h"

namespace game {

class MainCameraController : public KivMonoSingleton<MainCameraController> {
 public:
  engine::Camera* MainCamera = nullptr;
  unsigned RenderLayerMask = 1u << 5;  // the UI layer

 protected:
  void LoadInAwake() override;
};

class MainCanvasController : public engine::Behaviour {
 public:
  engine::Canvas* MainCanvas = nullptr;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game

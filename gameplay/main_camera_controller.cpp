/*
 * Gets or adds an orthographic, depth-clearing camera on one object and points a canvas at it. The
 * camera is made in the awake step and read in Start, so it can exist first whichever object wakes
 * first.
 */
#include "gameplay/main_camera_controller.h"

#include "engine/core/game_object.h"
#include "framework/util/func_go.h"

namespace game {

void MainCameraController::LoadInAwake() {
  if (MainCamera) return;
  MainCamera = KivFuncGO::GetOrAddComponent<engine::Camera>(gameObject());
  MainCamera->clearFlags = engine::CameraClearFlags::Depth;
  MainCamera->cullingMask = RenderLayerMask;
  MainCamera->orthographic = true;
  MainCamera->depth = 0;
}

void MainCanvasController::Awake() {
  if (!MainCanvas) MainCanvas = KivFuncGO::GetOrAddComponent<engine::Canvas>(gameObject());
}

void MainCanvasController::Start() {
  if (MainCanvas && MainCameraController::Instance()) MainCanvas->worldCamera = MainCameraController::Instance()->MainCamera;
}

}  // namespace game

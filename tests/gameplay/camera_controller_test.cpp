/*
 * Checks the background scaling, the gameplay camera's placement and sideways smoothing, and the
 * link between interface camera and canvas. The gameplay tests prepare a RunRig first and then
 * call Initialize or UpdateCamera, because the camera takes its place from the path and the level
 * time. The smoothing function is also tested alone, where its velocity can be set directly.
 */
#include <gtest/gtest.h>

#include "engine/core/smooth_damp.h"

#include "gameplay/background_size_controller.h"
#include "gameplay/main_camera_controller.h"
#include "tests/gameplay/run_rig.h"

using namespace game;
using tt::test::RunRig;

TEST(BackgroundSizeController, BackgroundsGrowByHowFarTheScreenIsFromOneToTwo) {
  // The third number is the expected growth, at least 1, by which the height-to-width ratio misses
  // 2 in either direction. 1920 / 1080 is 1.78 and 2 / 1.78 = 1.125; 2400 / 1080 is 2.22 and 2.22
  // / 2 = 1.11.
  const float cases[][3] = {{1080, 1920, 1.125f}, {1080, 2400, 1.0f / 0.9f}, {1080, 2160, 1}, {1440, 2160, 4.0f / 3}};
  for (const auto& c : cases) {
    RunRig rig(tt::test::LevelText({0.5f}));
    rig.input.SetScreen({c[0], c[1]});
    rig.tw.Step();
    auto* bg = engine::GameObject::Create("Background", rig.controller->gameObject())
                   ->AddComponent<BackgroundSizeController>();
    auto* rect = engine::GameObject::CreateUI("Back", bg->gameObject())->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    rect->sizeDelta = {1080, 2160};
    bg->RectBacks.push_back(rect);
    // The background has to be registered before Initialize, since that call is what resizes it
    // here.
    rig.camera->BGControllers.push_back(bg);
    rig.camera->Initialize();
    EXPECT_NEAR(rect->sizeDelta.x, 1080 * c[2], 0.01f) << c[0] << "x" << c[1];
    EXPECT_NEAR(rect->sizeDelta.y, 2160 * c[2], 0.01f) << c[0] << "x" << c[1];
    EXPECT_FLOAT_EQ(bg->widthScreen, c[0]);
  }
}

TEST(CameraController, StandsAtTheSeekTimeLookingAhead) {
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.controller->PlayingTime = rig.controller->SeekTime = 3;
  rig.camera->Initialize();
  const auto& k = GameplayConfigFields::Current();
  const auto at = rig.path->GetPoint(3, 0);
  const auto ahead = rig.path->GetPoint(3 + k.LookAt, 0);
  const glm::vec3 pos = rig.camera->CameraGameplay->position();
  EXPECT_NEAR(glm::distance(pos, at.position), 0, 1e-3f);
  const glm::vec3 facing = rig.camera->CameraGameplay->forward();
  // The dot product of two unit vectors is 1 only when they point the same way, so the camera must
  // look at the path point LookAt further on.
  EXPECT_NEAR(glm::dot(facing, glm::normalize(ahead.position - at.position)), 1, 1e-4f);
}

TEST(CameraController, ASuddenSideStepIsFollowedSmoothlyWithoutOvershoot) {
  RunRig rig(tt::test::LevelText({0.5f}));
  rig.tw.Step();
  rig.camera->XPosition = 0.6f;
  float last = 0;
  for (int i = 0; i < 120; ++i) {
    rig.camera->UpdateCamera();
    rig.tw.Step();
    // Together with the upper bound below, this rules out both swinging back and passing the
    // target on each frame.
    EXPECT_GE(rig.camera->CurrentXPosition, last);
    EXPECT_LE(rig.camera->CurrentXPosition, 0.6f);
    if (i == 0) {
      // Half the distance is the most that the first frame may cover.
      EXPECT_LT(rig.camera->CurrentXPosition, 0.3f);  // no jump
    }
    last = rig.camera->CurrentXPosition;
  }
  EXPECT_NEAR(last, 0.6f, 1e-3f);
  const auto& k = GameplayConfigFields::Current();
  EXPECT_NEAR(rig.camera->CameraGameplay->position().x, 0.6f * k.XPositionEnlarge * k.ViewRange, 0.05f);
}

TEST(CameraController, SmoothDampClampsAtTheTarget) {
  // At 30 units a second, 0.1 s could cover 3 units while the target is only 1 away. The velocity
  // is passed by reference and must come back as 0, or the next call would carry on past the
  // target.
  float v = 30;
  // Fast toward the target, the step would carry past it; it stops there instead.
  float x = engine::SmoothDamp(0, 1, v, 0.5f, 0.1f);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(v, 0);
  // From rest toward a negative target, a single frame should cover part of the way and leave a
  // negative velocity for the next call.
  v = 0;
  x = engine::SmoothDamp(0, -1, v, 0.5f, 1.0f / 60);
  EXPECT_LT(x, 0);
  EXPECT_GT(x, -1);
  EXPECT_LT(v, 0);
}

TEST(MainCameraController, SetsUpTheInterfaceCameraAndTheCanvasJoinsIt) {
  tt::test::TestWorld tw;
  auto* cameraObject = engine::GameObject::Create("UI Camera");
  auto* main = cameraObject->AddComponent<MainCameraController>();
  // Only the controller was added to the object, so the camera must have been set up by the
  // controller itself.
  ASSERT_NE(main->MainCamera, nullptr);
  EXPECT_EQ(main->MainCamera, cameraObject->GetComponent<engine::Camera>());
  EXPECT_TRUE(main->MainCamera->orthographic);
  EXPECT_EQ(main->MainCamera->clearFlags, engine::CameraClearFlags::Depth);
  EXPECT_EQ(main->MainCamera->cullingMask, main->RenderLayerMask);
  EXPECT_EQ(main->MainCamera->depth, 0);
  auto* canvasObject = engine::GameObject::CreateUI("Canvas");
  auto* canvas = canvasObject->AddComponent<MainCanvasController>();
  ASSERT_NE(canvas->MainCanvas, nullptr);
  EXPECT_EQ(canvas->MainCanvas->worldCamera, nullptr);  // joined at its first frame
  // The canvas looks up the interface camera during this frame, so its worldCamera cannot be
  // relied on before then.
  tw.Step();
  EXPECT_EQ(canvas->MainCanvas->worldCamera, main->MainCamera);
}

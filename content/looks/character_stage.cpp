#include "content/looks/character_stage.h"

#include "content/prefabs/character_prefab.h"
#include "content/prefabs/prefab_parts.h"
#include "content/ui/theme.h"
#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace game::content {

engine::GameObject* BuildCharacterStage() {
  auto* root = engine::GameObject::Create("Character Stage");
  auto* eye = engine::GameObject::Create("Camera", root);
  eye->transform()->localPosition = {0, 5.5f, -16.5f};
  eye->transform()->SetLocalEulerAngles({12, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = 50;
  const ui::Palette& c = ui::Colors();
  camera->backgroundColor = c.ink;
  camera->skyColor = c.panelLight;
  camera->skyHorizon = 0.2f;

  auto* floor = AddMesh(root, "Floor", "cylinder", SharedMaterial("Stage Floor", c.panel), {0, -0.25f, -1.3f}, {11, 0.1f, 6.5f});
  (void)floor;
  auto* body = engine::GameObject::Create("Characters", root);
  const std::vector<PlayerRender> renders = BuildCharacters(body);
  for (size_t i = 0; i < renders.size(); ++i) {
    engine::GameObject* model = renders[i].PlayerRenderObject;
    // Portrait screens: three at the back, two in front between them.
    const bool front = i % 2 == 1;
    const float x = front ? (i == 1 ? -1.6f : 1.6f) : (static_cast<float>(i) / 2 - 1) * 3.1f;
    model->transform()->localPosition = {x, 0, front ? -2.6f : 0};
    model->transform()->SetLocalEulerAngles({0, 180, 0});  // facing the camera
    model->SetActive(true);
    renders[i].PlayerRenderAnimator->Play("Idle");
    // Out of step, so the row breathes rather than marches.
    renders[i].PlayerRenderAnimator->speed = 0.8f + 0.1f * static_cast<float>(i);
  }
  return root;
}

}  // namespace game::content

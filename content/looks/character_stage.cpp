#include "content/looks/character_stage.h"

#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "content/prefabs/character_prefab.h"
#include "content/prefabs/prefab_parts.h"
#include "content/ui/theme.h"
#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace game::content {

namespace {

// Turns its object about the vertical axis, steadily: the picked character shows every side.
class Turntable : public engine::Behaviour {
 public:
  float degreesPerSecond = 40;

 protected:
  void Update() override {
    _angle = std::fmod(_angle + degreesPerSecond * engine::Time::deltaTime(), 360.0f);
    transform()->SetLocalEulerAngles({0, 180 + _angle, 0});
  }
  unsigned Phases() const override { return engine::kPhaseUpdate; }

 private:
  float _angle = 0;
};

constexpr glm::vec3 kSelectStagePlace{0, -400, 0};
constexpr float kPortraitHeight = 3.8f;  // world units a tile's picture spans, top to bottom
constexpr float kPortraitCentre = 1.3f;  // the height it is centred on, about a character's middle
constexpr float kPortraitPitch = 8;      // degrees: seen a little from above
constexpr float kPreviewOffset = 100;    // the turntable, well aside from the portraits

engine::Camera* StageCamera(engine::GameObject* parent, const char* name, glm::vec3 at, float pitch,
                            const char* texture, glm::ivec2 size) {
  auto* eye = engine::GameObject::Create(name, parent);
  eye->transform()->localPosition = at;
  eye->transform()->SetLocalEulerAngles({pitch, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->targetTexture = texture;
  camera->targetSize = size;
  camera->farClipPlane = 60;  // its own stage only
  camera->depth = -50;
  return camera;
}

void Idle(const PlayerRender& render, float speed) {
  render.PlayerRenderObject->transform()->SetLocalEulerAngles({0, 180, 0});  // facing the camera
  render.PlayerRenderObject->SetActive(true);
  render.PlayerRenderAnimator->Play("Idle");
  render.PlayerRenderAnimator->speed = speed;
}

}  // namespace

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

SelectStage BuildSelectStage(float cellAspect) {
  SelectStage stage;
  stage.root = engine::GameObject::Create("Select Stage");
  stage.root->transform()->localPosition = kSelectStagePlace;
  const ui::Palette& c = ui::Colors();

  // The portraits: one orthographic view over the row, each character centred in its cell.
  const float cell = kPortraitHeight * cellAspect;
  const float cells = static_cast<float>(SelectStage::kCells);
  auto* row = engine::GameObject::Create("Portraits", stage.root);
  constexpr float distance = 20;
  const float eyeHeight = kPortraitCentre + distance * std::tan(glm::radians(kPortraitPitch));
  auto* tiles = StageCamera(stage.root, "Portrait Camera", {0, eyeHeight, -distance}, kPortraitPitch, SelectStage::kTilesTexture,
                            {static_cast<int>(std::lround(200 * cellAspect)) * SelectStage::kCells, 200});
  tiles->orthographic = true;
  tiles->orthographicSize = kPortraitHeight / 2;
  tiles->backgroundColor = c.panelLight;
  const std::vector<PlayerRender> portraits = BuildCharacters(row);
  for (size_t i = 0; i < portraits.size(); ++i) {
    portraits[i].PlayerRenderObject->transform()->localPosition = {(static_cast<float>(i) - (cells - 1) / 2) * cell, 0, 0};
    Idle(portraits[i], 0.85f + 0.07f * static_cast<float>(i));
  }

  // The turntable: a plate under the picked character, seen a little from above.
  auto* spot = engine::GameObject::Create("Turntable", stage.root);
  spot->transform()->localPosition = {kPreviewOffset, 0, 0};
  auto* preview = StageCamera(spot, "Preview Camera", {0, 2.4f, -8.2f}, 10, SelectStage::kPreviewTexture, {512, 448});
  preview->fieldOfView = 34;
  preview->backgroundColor = c.ink;
  preview->skyColor = c.panelLight;
  preview->skyHorizon = 0.25f;
  AddMesh(spot, "Plate", "cylinder", SharedMaterial("Turntable Plate", c.panel), {0, -0.12f, 0}, {3.2f, 0.12f, 3.2f});
  AddMesh(spot, "Rim", "cylinder", SharedMaterial("Turntable Rim", c.gold), {0, -0.16f, 0}, {3.4f, 0.08f, 3.4f});
  auto* turning = engine::GameObject::Create("Turning", spot);
  turning->AddComponent<Turntable>();
  const std::vector<PlayerRender> models = BuildCharacters(turning);
  for (size_t i = 0; i < models.size() && i < stage.previews.size(); ++i) {
    Idle(models[i], 1);
    models[i].PlayerRenderObject->transform()->SetLocalEulerAngles({0, 0, 0});  // the table turns it
    models[i].PlayerRenderObject->SetActive(false);
    stage.previews[static_cast<size_t>(models[i].PlayerRenderID)] = models[i].PlayerRenderObject;
  }
  return stage;
}

}  // namespace game::content

#include "content/prefabs/map_prefab.h"

#include <string>

#include "content/looks/scenery.h"
#include "content/looks/sky_look.h"
#include "content/prefabs/prefab_parts.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "gameplay/map_environment.h"

namespace game::content {

namespace {
constexpr EffectLook kHighlight{{1, 1, 1, 0.7f}, true, 2.0f, 24, 48, 2.0f, 0.8f};
constexpr EffectLook kChangeColor{{1, 1, 1, 0.9f}, false, 0.5f, 80, 40, 1.0f, 1.2f};

void AddImage(engine::GameObject* parent, const char* name, const engine::Color& color, glm::vec2 anchorMin,
              glm::vec2 anchorMax) {
  auto* go = engine::GameObject::CreateUI(name, parent);
  auto* rect = go->rectTransform();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->sizeDelta = glm::vec2(0);
  auto* image = go->AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = false;
}
}  // namespace

MapColorController* BuildMap(engine::GameObject* parent, engine::GameObject* backdropParent, const MapLook& look,
                             engine::Camera* camera) {
  const std::string mapName = "Map" + std::to_string(static_cast<int>(look.type));
  auto* root = engine::GameObject::Create(mapName, parent);
  auto* map = root->AddComponent<MapColorController>();
  map->MapTypeID = look.type;
  map->ChangeSequentially = look.changeSequentially;

  auto* idle = engine::GameObject::Create("Idle Path", root);
  map->IdlePath = idle->transform();
  const Scenery scenery = BuildScenery(root, idle->transform(), look.type);
  auto* sky = root->AddComponent<SkyLook>();
  sky->Camera = camera;
  sky->Materials = scenery.materials;

  for (const MapScheme& scheme : look.schemes) {
    const std::string id = std::to_string(static_cast<int>(scheme.id));
    MapColor color;
    color.MapColorID = scheme.id;

    // The backdrop: a two-band picture behind the path, faded as one UI group.
    auto* back = engine::GameObject::CreateUI(mapName + " Backdrop " + id, backdropParent);
    back->rectTransform()->anchorMin = glm::vec2(0);
    back->rectTransform()->anchorMax = glm::vec2(1);
    back->rectTransform()->sizeDelta = glm::vec2(0);
    color.BackColorGroup = back->AddComponent<engine::CanvasGroup>();
    color.BackColorGroup->interactable = false;
    color.BackColorGroup->blocksRaycasts = false;
    AddImage(back, "Sky", scheme.backTop, {0, 0.5f}, {1, 1});
    AddImage(back, "Horizon", scheme.backBottom, {0, 0}, {1, 0.5f});
    color.BackColorGroupObject = back;
    // Hidden until its map shows it: the backdrops of all maps share one UI parent.
    back->SetActive(false);

    // The road rides on the idle-path object; its texture scrolls to show the run's speed.
    auto* way = engine::GameObject::Create("Way " + id, idle);
    // The quad stands upright facing -z: tipped forward it lies flat, facing up, its length along z.
    auto* road = AddMesh(way, "Road", "quad", SharedMaterial(mapName + " Road " + id, scheme.road, "scrolling"),
                         glm::vec3(0, -0.8f, kRoadLength / 2 - 40), glm::vec3(kRoadWidth, kRoadLength, 1));
    road->transform()->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    // Bands across the road, spaced so that scrolling at the way's speed they keep pace with the
    // run: the ground passes under the character at the music's speed.
    road->material()->SetVector("_Tiling", glm::vec4(1, kRoadLength / kStripeSpacing, 0, 0));
    map->MovingWays.push_back(road);
    for (float side : {-1.0f, 1.0f})
      AddMesh(way, side < 0 ? "Left Rail" : "Right Rail", "box",
              SharedMaterial(mapName + " Rail " + id, scheme.roadEdge),
              glm::vec3(side * (kRoadWidth / 2 + 0.5f), -0.6f, kRoadLength / 2 - 40), glm::vec3(1, 0.4f, kRoadLength));
    // The lane's edges: where tiles can lie, drawn as two bright lines on the road.
    const engine::Color lane = engine::Color::LerpUnclamped(scheme.roadEdge, scheme.backBottom, 0.6f);
    for (float side : {-1.0f, 1.0f})
      AddMesh(way, "Lane Edge", "box", SharedMaterial(mapName + " Lane " + id, lane, "Unlit"),
              glm::vec3(side * kLaneHalfWidth, -0.78f, kRoadLength / 2 - 40), glm::vec3(0.45f, 0.04f, kRoadLength));
    color.WayColorGroup = way->AddComponent<FadeGroup>();
    WireFadeGroup(color.WayColorGroup);
    color.WayColorGroupObject = way;
    sky->Schemes.push_back({color.BackColorGroup, scheme.backTop, scheme.backBottom, SceneryColors(look.type, scheme)});
    map->MapColors.push_back(color);
  }

  auto* envObject = engine::GameObject::Create("Environment", idle);
  auto* env = envObject->AddComponent<MapEnvironment>();
  // Highlight streamers on both sides and ahead, started one frame apart.
  env->HighLightFX.push_back(AddEffect(envObject, "Highlight Left", kHighlight, glm::vec3(-kRoadWidth / 2, 2, 60)));
  env->HighLightFX.push_back(AddEffect(envObject, "Highlight Right", kHighlight, glm::vec3(kRoadWidth / 2, 2, 60)));
  env->HighLightFX.push_back(AddEffect(envObject, "Highlight Ahead", kHighlight, glm::vec3(0, 12, 160)));
  env->ChangeColorFX = AddEffect(envObject, "Change Color", kChangeColor, glm::vec3(0, 4, 40));
  map->MapEnvironment = env;
  return map;
}

}  // namespace game::content

#include "content/prefabs/tile_prefab.h"

#include <string>

#include "content/looks/map_schemes.h"
#include "content/prefabs/prefab_parts.h"
#include "engine/core/transform.h"

namespace game::content {

namespace {
// Bursts play once; faces loop while the tile waits for its beat.
constexpr EffectLook kPlayerHit{{1, 1, 1, 0.9f}, false, 0.3f, 40, 12, 0.35f, 0.5f};
constexpr EffectLook kFaceSpecial{{1.0f, 0.92f, 0.55f, 1}, true, 1.0f, 10, 12, 0.8f, 0.35f};
constexpr EffectLook kFaceChangeColor{{1, 1, 1, 1}, true, 1.0f, 10, 12, 0.8f, 0.4f};
constexpr EffectLook kFaceHighLight{{0.85f, 0.95f, 1.0f, 0.8f}, true, 1.0f, 8, 10, 1.0f, 0.6f};
constexpr EffectLook kHitSpecial{{1.0f, 0.85f, 0.4f, 1}, false, 0.3f, 60, 18, 0.5f, 0.45f};
constexpr EffectLook kHitChangeColor{{1, 1, 1, 1}, false, 0.3f, 60, 18, 0.5f, 0.5f};
constexpr EffectLook kHitNormal{{1, 1, 1, 0.8f}, false, 0.25f, 40, 10, 0.35f, 0.35f};

const glm::vec3 kTileScale(kTileWidth, kTileThickness, kTileWidth);
const glm::vec3 kTileCentre(0, -kTileThickness / 2, 0);  // the top face is the landing height
}  // namespace

TileController* BuildTile(engine::GameObject* parent) {
  return engine::GameObject::Create("Tile", parent)->AddComponent<TileController>();
}

TileVisual* BuildTileVisual(engine::GameObject* parent) {
  auto* root = engine::GameObject::Create("Tile Visual", parent);
  auto* tile = root->AddComponent<TileVisual>();

  auto* body = engine::GameObject::Create("Body", root);
  tile->BaseRender = body->transform();
  for (const TileScheme& scheme : TileSchemes()) {
    const std::string id = std::to_string(static_cast<int>(scheme.id));
    auto* variant = engine::GameObject::Create("Color " + id, body);
    TileColor color;
    color.ColorID = scheme.id;
    color.ColorParent = variant;
    color.NormalMesh = AddMesh(variant, "Normal", "rounded_box", SharedMaterial("Tile Normal " + id, scheme.normal),
                               kTileCentre, kTileScale);
    color.HitMesh = AddMesh(variant, "Hit", "rounded_box", SharedMaterial("Tile Hit " + id, scheme.hit), kTileCentre,
                            kTileScale);
    color.ColorFadeGroup = variant->AddComponent<FadeGroup>();
    WireFadeGroup(color.ColorFadeGroup);
    tile->Colors.push_back(color);
  }

  auto* effects = engine::GameObject::Create("Effects", root);
  const glm::vec3 top(0, 0.05f, 0);
  tile->PlayerHit = AddEffect(effects, "Player Hit", kPlayerHit, top);
  tile->FaceSpecial = AddEffect(effects, "Face Special", kFaceSpecial, top);
  tile->FaceChangeColor = AddEffect(effects, "Face Change Color", kFaceChangeColor, top);
  tile->FaceHighLight = AddEffect(effects, "Face Highlight", kFaceHighLight, top);
  tile->HitSpecial = AddEffect(effects, "Hit Special", kHitSpecial, top);
  tile->HitChangeColor = AddEffect(effects, "Hit Change Color", kHitChangeColor, top);
  tile->HitNormal = AddEffect(effects, "Hit Normal", kHitNormal, top);
  tile->GroupFX = effects->AddComponent<FadeGroup>();
  WireFadeGroup(tile->GroupFX);
  return tile;
}

}  // namespace game::content

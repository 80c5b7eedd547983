#include "content/prefabs/tile_prefab.h"

#include <string>

#include "content/looks/map_schemes.h"
#include "content/prefabs/prefab_parts.h"
#include "engine/core/transform.h"

#include <glm/gtc/quaternion.hpp>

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

engine::Color Lift(const engine::Color& c, float t) { return engine::Color::LerpUnclamped(c, engine::Color::White(), t); }
engine::Color Dim(const engine::Color& c, float s) { return {c.r * s, c.g * s, c.b * s, 1}; }

// A tile's slab: the lit body, an inner top panel that catches the light, and a soft halo of its
// colour on the road around it, so it reads from far down the path.
void AddSlab(engine::MeshRenderer* body, const std::string& name, const engine::Color& color) {
  auto* go = body->gameObject();
  // Children of the body mesh, in its unit space (the body is scaled to the tile's size).
  AddMesh(go, "Top", "box", SharedMaterial(name + " Top", Lift(color, 0.45f), "Unlit"), {0, 0.5f, 0},
          {0.78f, 0.06f, 0.78f});
  auto halo = SharedMaterial(name + " Halo", Dim(color, 0.5f), "Unlit Additive");
  halo->texture = "particle";
  auto* glow = AddMesh(go, "Halo", "quad", halo, {0, -0.6f, 0}, {2.6f, 2.6f, 1});
  glow->sortingOrder = kGlowSortingOrder;
  glow->transform()->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
}

// A frame around the tile's edge in the colour of its kind, under the face effect's object, so it
// shows exactly while the tile wears that face (drop beat, colour change, highlight).
void AddFaceFrame(engine::ParticleSystem* face, const std::string& name, const engine::Color& color, float glow) {
  auto* go = face->gameObject();
  auto frame = SharedMaterial(name + " Frame", color, "Unlit");
  const float w = kTileWidth + 0.5f, t = 0.32f;
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side < 2;
    const float offset = (side % 2 == 0 ? -1.0f : 1.0f) * (w / 2);
    AddMesh(go, "Frame", "box", frame, alongX ? glm::vec3(0, 0, offset) : glm::vec3(offset, 0, 0),
            alongX ? glm::vec3(w + t, 0.18f, t) : glm::vec3(t, 0.18f, w + t));
  }
  auto halo = SharedMaterial(name + " Glow", Dim(color, glow), "Unlit Additive");
  halo->texture = "particle";
  auto* g = AddMesh(go, "Glow", "quad", halo, {0, -0.6f, 0}, glm::vec3(kTileWidth * 3.4f, kTileWidth * 3.4f, 1));
  g->sortingOrder = kGlowSortingOrder;
  g->transform()->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
}
// A moving tile's mark: an arrow head on each side pointing the ways it slides, and a wide
// soft glow under it, in a colour that no map uses for its tiles.
engine::GameObject* AddMovingMark(engine::GameObject* body) {
  auto* mark = engine::GameObject::Create("Moving Mark", body);
  auto arrow = SharedMaterial("Tile Moving Arrow", {0.55f, 1.0f, 0.95f, 1}, "Unlit");
  for (float side : {-1.0f, 1.0f}) {
    auto* cone = AddMesh(mark, "Arrow", "cone", arrow, {side * (kTileWidth / 2 + 1.0f), -kTileThickness / 2, 0},
                         {1.5f, 1.5f, 0.5f});
    // The cone points up its y axis: turned to point out sideways.
    cone->transform()->localRotation = glm::angleAxis(glm::radians(-90.0f * side), glm::vec3(0, 0, 1));
  }
  auto glow = SharedMaterial("Tile Moving Glow", {0.25f, 0.5f, 0.48f, 1}, "Unlit Additive");
  glow->texture = "particle";
  auto* g = AddMesh(mark, "Glow", "quad", glow, {0, -kTileThickness * 0.9f, 0}, {kTileWidth * 2.6f, kTileWidth * 1.3f, 1});
  g->sortingOrder = kGlowSortingOrder;
  g->transform()->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  mark->SetActive(false);
  return mark;
}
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
    AddSlab(color.NormalMesh, "Tile Normal " + id, scheme.normal);
    AddSlab(color.HitMesh, "Tile Hit " + id, scheme.hit);
    color.ColorFadeGroup = variant->AddComponent<FadeGroup>();
    WireFadeGroup(color.ColorFadeGroup);
    tile->Colors.push_back(color);
  }

  tile->MovingMark = AddMovingMark(body);

  auto* effects = engine::GameObject::Create("Effects", root);
  const glm::vec3 top(0, 0.05f, 0);
  tile->PlayerHit = AddEffect(effects, "Player Hit", kPlayerHit, top);
  tile->FaceSpecial = AddEffect(effects, "Face Special", kFaceSpecial, top);
  tile->FaceChangeColor = AddEffect(effects, "Face Change Color", kFaceChangeColor, top);
  tile->FaceHighLight = AddEffect(effects, "Face Highlight", kFaceHighLight, top);
  tile->HitSpecial = AddEffect(effects, "Hit Special", kHitSpecial, top);
  tile->HitChangeColor = AddEffect(effects, "Hit Change Color", kHitChangeColor, top);
  tile->HitNormal = AddEffect(effects, "Hit Normal", kHitNormal, top);
  AddFaceFrame(tile->FaceSpecial, "Tile Special", {1.0f, 0.82f, 0.2f, 1}, 0.7f);
  AddFaceFrame(tile->FaceChangeColor, "Tile Change Color", {1, 1, 1, 1}, 0.6f);
  AddFaceFrame(tile->FaceHighLight, "Tile Highlight", {0.75f, 0.95f, 1.0f, 1}, 0.9f);
  tile->GroupFX = effects->AddComponent<FadeGroup>();
  WireFadeGroup(tile->GroupFX);
  return tile;
}

}  // namespace game::content

#include "content/looks/scenery.h"

#include <cmath>
#include <string>

#include "content/prefabs/map_prefab.h"
#include "content/prefabs/prefab_parts.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/present/world_renderer.h"

namespace game::content {

namespace {

using engine::Color;

Color Mix(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
Color Scale(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
Color Glow(const Color& c, float lift) { return Mix(c, Color::White(), lift); }

// The materials of a map's scenery, by role; SceneryColors fills them in the same order.
enum Role { kFar, kNear, kLampPost, kLampLight, kSkyLight, kRoleCount };

class Builder {
 public:
  Builder(engine::GameObject* parent, engine::Transform* anchor, MapTypeID type) : _rng(0x5CE9E + static_cast<int>(type)) {
    _root = engine::GameObject::Create("Scenery", parent);
    _scroll = _root->AddComponent<SceneryScroll>();
    _scroll->Anchor = anchor;
    const std::string prefix = "Map" + std::to_string(static_cast<int>(type)) + " Scenery ";
    const char* shaders[kRoleCount] = {"Unlit", "lit", "lit", "Unlit Additive", "Unlit Additive"};
    for (int r = 0; r < kRoleCount; ++r) {
      auto m = SharedMaterial(prefix + std::to_string(r), Color::White(), shaders[r]);
      if (r >= kLampLight) m->texture = "particle";
      _scenery.materials.push_back(m);
    }
  }

  float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(_rng.Next() >> 8) / 16777216.0f; }
  float Side() { return _rng.Next() & 1 ? 1.0f : -1.0f; }

  void Piece(Role role, const char* mesh, glm::vec3 at, glm::vec3 scale, float follow, float bob = 0) {
    auto* r = AddMesh(_root, "Piece", mesh, _scenery.materials[role], at, scale);
    // Glows add up in any order: drawn first among the blended items they stay one batch instead
    // of interleaving with particles by distance.
    if (role == kLampLight || role == kSkyLight) r->sortingOrder = kGlowSortingOrder;
    _scroll->Pieces.push_back({r->transform(), at, follow, bob});
  }

  // Lamps on both rails: posts with a glowing head, close enough to show the run's speed.
  void Lamps(float spacing, float height) {
    for (float z = 0; z < _scroll->Span; z += spacing)
      for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kRoadWidth / 2 + 2.5f);
        Piece(kLampPost, "cylinder", {x, height / 2 - 0.8f, z}, {0.5f, height / 2, 0.5f}, 0);
        Piece(kLampLight, "quad", {x, height - 0.6f, z}, glm::vec3(4.5f), 0);
      }
  }

  void Stars(int count) {
    for (int i = 0; i < count; ++i)
      Piece(kSkyLight, "quad", {Range(-170, 170), Range(45, 110), Range(150, 240)}, glm::vec3(Range(1.2f, 2.6f)), 1);
  }

  Scenery Done() { return std::move(_scenery); }

 private:
  engine::GameObject* _root;
  SceneryScroll* _scroll;
  Scenery _scenery;
  engine::Pcg32 _rng;
};

void City(Builder& b) {
  for (int i = 0; i < 70; ++i) {  // the skyline, far and slow
    const float w = b.Range(10, 28), h = b.Range(25, 95);
    b.Piece(kFar, "box", {b.Side() * b.Range(75, 220), h / 2 - 1, b.Range(0, 520)}, {w, h, b.Range(10, 28)}, 0.55f);
  }
  for (int i = 0; i < 36; ++i) {  // nearer blocks
    const float w = b.Range(8, 16), h = b.Range(8, 34);
    b.Piece(kNear, "box", {b.Side() * b.Range(38, 62), h / 2 - 1, b.Range(0, 520)}, {w, h, b.Range(8, 18)}, 0);
  }
  b.Lamps(26, 9);
  b.Stars(40);
}

void Desert(Builder& b) {
  for (int i = 0; i < 40; ++i)  // dunes, far and slow
    b.Piece(kFar, "sphere", {b.Side() * b.Range(70, 230), -4, b.Range(0, 520)},
            {b.Range(60, 120), b.Range(12, 30), b.Range(40, 80)}, 0.55f);
  for (int i = 0; i < 28; ++i) {  // cacti: a trunk and an arm
    const float x = b.Side() * b.Range(32, 60), z = b.Range(0, 520), h = b.Range(4, 8);
    b.Piece(kNear, "cylinder", {x, h / 2 - 0.8f, z}, {1.4f, h / 2, 1.4f}, 0);
    b.Piece(kNear, "cylinder", {x + 1.4f, h * 0.6f, z}, {0.9f, h / 5, 0.9f}, 0);
  }
  b.Lamps(30, 6);
  b.Piece(kSkyLight, "quad", {0, 26, 250}, {95, 95, 1}, 1);  // the low sun ahead
  b.Stars(12);
}

void Forest(Builder& b) {
  for (int i = 0; i < 80; ++i) {  // the tree line, far and slow
    const float h = b.Range(30, 70);
    b.Piece(kFar, "cone", {b.Side() * b.Range(60, 200), h / 2 - 2, b.Range(0, 520)}, {b.Range(12, 22), h, b.Range(12, 22)}, 0.55f);
  }
  for (int i = 0; i < 40; ++i) {  // nearer firs on short trunks
    const float x = b.Side() * b.Range(32, 58), z = b.Range(0, 520), h = b.Range(10, 22);
    b.Piece(kNear, "cone", {x, h / 2 + 1.2f, z}, {h * 0.45f, h, h * 0.45f}, 0);
    b.Piece(kLampPost, "cylinder", {x, 0.4f, z}, {1.2f, 1.2f, 1.2f}, 0);
  }
  for (int i = 0; i < 36; ++i)  // fireflies drifting beside the road
    b.Piece(kLampLight, "quad", {b.Side() * b.Range(26, 50), b.Range(2, 9), b.Range(0, 520)}, glm::vec3(b.Range(1.4f, 2.4f)),
            0, b.Range(0.6f, 1.6f));
  b.Piece(kSkyLight, "quad", {-60, 60, 240}, {40, 40, 1}, 1);  // the moon
  b.Stars(20);
}

}  // namespace

void SceneryScroll::LateUpdate() {
  if (!Anchor || Span <= 0) return;
  // Where nothing is drawn (headless runs) no one sees where the pieces stand.
  if (auto* world = engine::World::Current(); !world || !world->Service<engine::WorldRenderer>().backend()) return;
  const float z = Anchor->position().z;
  const float t = engine::Time::time();
  // Every piece hangs from this object: one inverse for all of them instead of one per piece.
  const glm::mat4 toLocal = glm::inverse(transform()->localToWorldMatrix());
  for (const Piece& p : Pieces) {
    // Into [0, Span): a floor is a few cycles where fmod loops; this runs for every piece each frame.
    const float d = p.base.z - z * (1 - p.follow);
    float wrapped = d - Span * std::floor(d / Span);
    if (wrapped >= Span || wrapped < 0) wrapped = 0;
    glm::vec3 at(p.base.x, p.base.y, z - Behind + wrapped);
    if (p.bob > 0) at.y += p.bob * std::sin(t * 1.3f + p.base.z);
    p.transform->localPosition = glm::vec3(toLocal * glm::vec4(at, 1.0f));
  }
}

Scenery BuildScenery(engine::GameObject* parent, engine::Transform* anchor, MapTypeID type) {
  Builder b(parent, anchor, type);
  switch (type) {
    case MapTypeID::Map1: City(b); break;
    case MapTypeID::Map2: Desert(b); break;
    default: Forest(b); break;
  }
  return b.Done();
}

std::vector<Color> SceneryColors(MapTypeID type, const MapScheme& s) {
  // Far shapes sit between the horizon's glow and the sky, so the fog melts them into it; near
  // ones take the rails' colour; lights are the horizon's colour lifted towards white.
  const Color far = Scale(Mix(s.backBottom, s.backTop, 0.55f), 0.8f);
  const Color near = Mix(s.roadEdge, s.backBottom, 0.45f);
  const Color post = Scale(s.roadEdge, 1.2f);
  const Color lamp = Scale(Glow(s.backBottom, type == MapTypeID::Map3 ? 0.65f : 0.5f), 0.9f);
  const Color sky = type == MapTypeID::Map2 ? Glow(s.backBottom, 0.45f) : Scale(Glow(s.backTop, 0.8f), 0.8f);
  return {far, near, post, lamp, sky};
}

}  // namespace game::content

#include "content/prefabs/character_prefab.h"

#include <string>

#include "content/prefabs/prefab_parts.h"
#include "engine/anim/animator.h"

namespace game::content {

namespace {

using engine::Color;
using glm::vec3;

// Clip lengths in seconds at speed 1. The short jump's length is also the hop time at which the
// jump animations play at their own speed.
constexpr float kIdle = 1.2f, kJumpShort = 0.28f, kJumpNormal = 0.5f, kJumpUp = 0.2f, kJumpInAir = 0.4f,
                kJumpDown = 0.2f;

struct Part {
  const char* name;
  const char* mesh;
  Color color;
  vec3 position, scale;
};

engine::GameObject* BuildModel(engine::GameObject* body, const char* name, std::initializer_list<Part> parts) {
  auto* model = engine::GameObject::Create(name, body);
  for (const Part& p : parts)
    AddMesh(model, p.name, p.mesh, SharedMaterial(std::string(name) + " " + p.name, p.color), p.position, p.scale);
  return model;
}

engine::GameObject* Cat(engine::GameObject* body) {
  const Color fur(0.96f, 0.62f, 0.26f), light(1.0f, 0.9f, 0.78f), dark(0.2f, 0.16f, 0.14f);
  return BuildModel(body, "Cat",
                    {{"Body", "rounded_box", fur, {0, 0.9f, 0}, {1.5f, 1.3f, 1.9f}},
                     {"Belly", "rounded_box", light, {0, 0.8f, 0.45f}, {1.1f, 0.9f, 1.1f}},
                     {"Head", "sphere", fur, {0, 2.0f, 0.55f}, {1.4f, 1.25f, 1.25f}},
                     {"Ear L", "cone", fur, {-0.42f, 2.75f, 0.55f}, {0.4f, 0.5f, 0.3f}},
                     {"Ear R", "cone", fur, {0.42f, 2.75f, 0.55f}, {0.4f, 0.5f, 0.3f}},
                     {"Eye L", "sphere", dark, {-0.28f, 2.1f, 1.12f}, {0.18f, 0.22f, 0.1f}},
                     {"Eye R", "sphere", dark, {0.28f, 2.1f, 1.12f}, {0.18f, 0.22f, 0.1f}},
                     {"Tail", "cylinder", fur, {0, 1.4f, -1.05f}, {0.22f, 1.1f, 0.22f}}});
}

engine::GameObject* Chicken(engine::GameObject* body) {
  const Color white(0.98f, 0.97f, 0.93f), red(0.9f, 0.18f, 0.16f), beak(1.0f, 0.66f, 0.12f),
      dark(0.15f, 0.12f, 0.1f);
  return BuildModel(body, "Chicken",
                    {{"Body", "sphere", white, {0, 1.0f, 0}, {1.6f, 1.5f, 1.8f}},
                     {"Head", "sphere", white, {0, 2.05f, 0.45f}, {1.0f, 1.0f, 1.0f}},
                     {"Comb", "rounded_box", red, {0, 2.6f, 0.45f}, {0.18f, 0.4f, 0.6f}},
                     {"Beak", "cone", beak, {0, 2.0f, 1.0f}, {0.3f, 0.35f, 0.3f}},
                     {"Wattle", "sphere", red, {0, 1.72f, 0.85f}, {0.2f, 0.3f, 0.2f}},
                     {"Eye L", "sphere", dark, {-0.25f, 2.15f, 0.88f}, {0.14f, 0.16f, 0.1f}},
                     {"Eye R", "sphere", dark, {0.25f, 2.15f, 0.88f}, {0.14f, 0.16f, 0.1f}},
                     {"Foot L", "box", beak, {-0.35f, 0.12f, 0.2f}, {0.3f, 0.15f, 0.5f}},
                     {"Foot R", "box", beak, {0.35f, 0.12f, 0.2f}, {0.3f, 0.15f, 0.5f}}});
}

engine::GameObject* Lion(engine::GameObject* body) {
  const Color fur(0.93f, 0.74f, 0.38f), mane(0.62f, 0.33f, 0.12f), muzzle(1.0f, 0.9f, 0.72f),
      dark(0.18f, 0.12f, 0.08f);
  return BuildModel(body, "Lion",
                    {{"Body", "rounded_box", fur, {0, 0.95f, -0.1f}, {1.6f, 1.35f, 2.1f}},
                     {"Mane", "sphere", mane, {0, 2.0f, 0.45f}, {1.9f, 1.8f, 1.2f}},
                     {"Head", "sphere", fur, {0, 2.0f, 0.75f}, {1.25f, 1.2f, 1.1f}},
                     {"Muzzle", "sphere", muzzle, {0, 1.8f, 1.25f}, {0.7f, 0.5f, 0.4f}},
                     {"Nose", "sphere", dark, {0, 1.95f, 1.45f}, {0.22f, 0.15f, 0.12f}},
                     {"Eye L", "sphere", dark, {-0.3f, 2.2f, 1.25f}, {0.15f, 0.18f, 0.1f}},
                     {"Eye R", "sphere", dark, {0.3f, 2.2f, 1.25f}, {0.15f, 0.18f, 0.1f}},
                     {"Tail", "cylinder", fur, {0, 1.3f, -1.25f}, {0.18f, 1.0f, 0.18f}},
                     {"Tail Tuft", "sphere", mane, {0, 1.85f, -1.25f}, {0.35f, 0.35f, 0.35f}}});
}

engine::GameObject* Monkey(engine::GameObject* body) {
  const Color fur(0.45f, 0.28f, 0.16f), face(0.95f, 0.8f, 0.62f), dark(0.12f, 0.08f, 0.06f);
  return BuildModel(body, "Monkey",
                    {{"Body", "sphere", fur, {0, 1.0f, 0}, {1.5f, 1.6f, 1.4f}},
                     {"Head", "sphere", fur, {0, 2.15f, 0.3f}, {1.3f, 1.2f, 1.2f}},
                     {"Face", "sphere", face, {0, 2.05f, 0.75f}, {0.95f, 0.8f, 0.5f}},
                     {"Ear L", "sphere", face, {-0.72f, 2.25f, 0.3f}, {0.45f, 0.45f, 0.2f}},
                     {"Ear R", "sphere", face, {0.72f, 2.25f, 0.3f}, {0.45f, 0.45f, 0.2f}},
                     {"Eye L", "sphere", dark, {-0.22f, 2.2f, 0.98f}, {0.14f, 0.17f, 0.1f}},
                     {"Eye R", "sphere", dark, {0.22f, 2.2f, 0.98f}, {0.14f, 0.17f, 0.1f}},
                     {"Tail", "cylinder", fur, {0, 1.2f, -0.95f}, {0.16f, 1.3f, 0.16f}}});
}

engine::GameObject* Penguin(engine::GameObject* body) {
  const Color black(0.12f, 0.13f, 0.18f), white(0.97f, 0.97f, 0.95f), beak(1.0f, 0.62f, 0.1f);
  return BuildModel(body, "Penguin",
                    {{"Body", "sphere", black, {0, 1.3f, 0}, {1.5f, 2.3f, 1.4f}},
                     {"Belly", "sphere", white, {0, 1.15f, 0.3f}, {1.15f, 1.8f, 1.0f}},
                     {"Eye L", "sphere", white, {-0.28f, 2.0f, 0.6f}, {0.25f, 0.28f, 0.15f}},
                     {"Eye R", "sphere", white, {0.28f, 2.0f, 0.6f}, {0.25f, 0.28f, 0.15f}},
                     {"Beak", "cone", beak, {0, 1.8f, 0.8f}, {0.3f, 0.35f, 0.35f}},
                     {"Wing L", "rounded_box", black, {-0.8f, 1.2f, 0}, {0.2f, 1.2f, 0.7f}},
                     {"Wing R", "rounded_box", black, {0.8f, 1.2f, 0}, {0.2f, 1.2f, 0.7f}},
                     {"Foot L", "box", beak, {-0.32f, 0.1f, 0.25f}, {0.35f, 0.14f, 0.55f}},
                     {"Foot R", "box", beak, {0.32f, 0.1f, 0.25f}, {0.35f, 0.14f, 0.55f}}});
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> CharacterAnimator(const char* characterName) {
  const std::string n = std::string(characterName) + " ";
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddFloat("Speed Multiplier", 1);
  c->AddState("Idle", {n + "Idle", kIdle, true});
  c->AddState("Jump Short", {n + "Jump Short", kJumpShort}, 1, "Speed Multiplier");
  c->AddState("Jump Normal", {n + "Jump Normal", kJumpNormal}, 1, "Speed Multiplier");
  c->AddState("Jump Long Up", {n + "Jump Long Up", kJumpUp});
  c->AddState("Jump Long In Air", {n + "Jump Long In Air", kJumpInAir, true});
  c->AddState("Jump Long Down", {n + "Jump Long Down", kJumpDown});
  return c;
}

std::vector<PlayerRender> BuildCharacters(engine::GameObject* body) {
  struct Entry {
    PlayerRenderID id;
    const char* name;
    engine::GameObject* (*build)(engine::GameObject*);
  };
  const Entry entries[] = {{PlayerRenderID::Cat, "Cat", Cat},
                           {PlayerRenderID::Chicken, "Chicken", Chicken},
                           {PlayerRenderID::Lion, "Lion", Lion},
                           {PlayerRenderID::Monkey, "Monkey", Monkey},
                           {PlayerRenderID::Penguin, "Penguin", Penguin}};
  std::vector<PlayerRender> renders;
  for (const Entry& e : entries) {
    engine::GameObject* model = e.build(body);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(CharacterAnimator(e.name));
    model->SetActive(false);
    renders.push_back({e.id, model, animator});
  }
  return renders;
}

}  // namespace game::content

/*
 * Assembles five animal models out of simple meshes and gives each one an animator.
 * BuildCharacters runs through a table of builder functions; each fills a list of Part entries,
 * adds the eyes and for some the cheeks, and hands the list to BuildModel, which creates the
 * objects and a CharacterPose. Back in BuildCharacters the model gets its Animator, with states
 * from CharacterAnimator, and is then hidden. CharacterPose is complete only after both steps:
 * BuildModel sets its Pose and BuildCharacters its Animator.
 */
#include "content/prefabs/character_prefab.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/looks/character_pose.h"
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

// One mesh of a model, placed relative to the "Pose" object. The tables below fill it by position
// in braces, so reordering the fields would silently change what their numbers mean.
struct Part {
  const char* name;
  const char* mesh;
  Color color;
  vec3 position, scale;
  // Has a default so that upright parts can leave it out; BuildModel applies a rotation only when
  // it is not zero.
  vec3 euler{0};  // degrees
};

const Color kInk(0.1f, 0.08f, 0.1f), kWhite(1, 1, 1), kBlush(1.0f, 0.55f, 0.6f);

// Big eyes read as friendly: a white, a dark pupil looking slightly inwards and a glint.
void AddEyes(std::vector<Part>& parts, float y, float z, float apart, float size) {
  // Left is negative x and the face looks along positive z. White, pupil and glint each sit
  // further forward than the last, so the later ones are not buried in the white.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * apart;
    parts.push_back({side < 0 ? "Eye L" : "Eye R", "sphere", kWhite, {x, y, z}, {size, size * 1.15f, size * 0.6f}});
    // Subtracting side times the offset moves both pupils towards the middle. For the cat (apart
    // and size 0.34) the left eye is at x = -0.34 and its pupil at about -0.313.
    parts.push_back({"Pupil", "sphere", kInk, {x - side * size * 0.08f, y - size * 0.05f, z + size * 0.22f},
                     {size * 0.62f, size * 0.75f, size * 0.3f}});
    // The sideways offset is not multiplied by side, so both glints sit to the same side of their
    // eyes, as one light would make them.
    parts.push_back({"Glint", "sphere", kWhite, {x + size * 0.15f, y + size * 0.2f, z + size * 0.34f},
                     glm::vec3(size * 0.22f)});
  }
}

void AddCheeks(std::vector<Part>& parts, float y, float z, float apart, float size) {
  for (float side : {-1.0f, 1.0f})
    parts.push_back({"Cheek", "sphere", kBlush, {side * apart, y, z}, {size, size * 0.6f, size * 0.3f}});
}

// The model's parts hang below a "Pose" child, which CharacterPose squashes and stretches.
engine::GameObject* BuildModel(engine::GameObject* body, const char* name, const std::vector<Part>& parts) {
  // The outer object is returned and carries the components and the active flag; the meshes hang
  // one level deeper, so squashing the pose leaves the model's own transform alone.
  auto* model = engine::GameObject::Create(name, body);
  auto* pose = engine::GameObject::Create("Pose", model);
  for (const Part& p : parts) {
    // The model's name in front keeps "Cat Body" apart from "Lion Body". Parts that repeat a name
    // within a model, such as "Pupil" or "Mane Tuft", ask for the same material name, so they need
    // to keep one colour.
    auto* r = AddMesh(pose, p.name, p.mesh, SharedMaterial(std::string(name) + " " + p.name, p.color), p.position, p.scale);
    if (p.euler != vec3(0)) r->transform()->SetLocalEulerAngles(p.euler);
  }
  auto* look = model->AddComponent<CharacterPose>();
  look->Pose = pose->transform();
  return model;
}

// The ears' opposite roll angles lean them outwards. The tail tip is placed by hand at the end of
// the tilted tail: with a cylinder two units tall, 0.7 along a 25 degree backward lean from (1.35,
// -1.1) in y and z ends near (1.98, -1.40), and the tip is at (2.05, -1.4). Move or tilt the tail
// and the tip has to follow.
engine::GameObject* Cat(engine::GameObject* body) {
  const Color fur(1.0f, 0.62f, 0.24f), light(1.0f, 0.92f, 0.8f), pink(1.0f, 0.6f, 0.65f), stripe(0.86f, 0.42f, 0.12f);
  std::vector<Part> p = {
      {"Body", "rounded_box", fur, {0, 0.85f, 0}, {1.5f, 1.3f, 1.8f}},
      {"Belly", "sphere", light, {0, 0.85f, 0.55f}, {1.1f, 1.0f, 0.9f}},
      {"Stripe", "rounded_box", stripe, {0, 1.52f, -0.2f}, {0.5f, 0.12f, 1.2f}},
      {"Head", "sphere", fur, {0, 2.0f, 0.5f}, {1.55f, 1.35f, 1.3f}},
      {"Muzzle", "sphere", light, {0, 1.78f, 1.05f}, {0.7f, 0.45f, 0.35f}},
      {"Nose", "sphere", pink, {0, 1.9f, 1.2f}, {0.2f, 0.14f, 0.12f}},
      {"Ear L", "cone", fur, {-0.48f, 2.8f, 0.45f}, {0.5f, 0.62f, 0.34f}, {0, 0, 14}},
      {"Ear R", "cone", fur, {0.48f, 2.8f, 0.45f}, {0.5f, 0.62f, 0.34f}, {0, 0, -14}},
      {"Ear Inner L", "cone", pink, {-0.46f, 2.74f, 0.56f}, {0.28f, 0.4f, 0.14f}, {0, 0, 14}},
      {"Ear Inner R", "cone", pink, {0.46f, 2.74f, 0.56f}, {0.28f, 0.4f, 0.14f}, {0, 0, -14}},
      {"Tail", "cylinder", fur, {0, 1.35f, -1.1f}, {0.26f, 0.7f, 0.26f}, {-25, 0, 0}},
      {"Tail Tip", "sphere", stripe, {0, 2.05f, -1.4f}, {0.36f, 0.5f, 0.36f}},
  };
  AddEyes(p, 2.12f, 1.08f, 0.34f, 0.34f);
  AddCheeks(p, 1.78f, 1.05f, 0.55f, 0.26f);
  return BuildModel(body, "Cat", p);
}

// Turning the beak's cone 90 degrees about x points it forwards instead of up. The wings lean
// outwards at the top.
engine::GameObject* Chicken(engine::GameObject* body) {
  const Color white(0.99f, 0.98f, 0.94f), red(0.95f, 0.2f, 0.2f), beak(1.0f, 0.7f, 0.12f), wing(0.92f, 0.9f, 0.84f);
  std::vector<Part> p = {
      {"Body", "sphere", white, {0, 1.0f, 0}, {1.7f, 1.55f, 1.8f}},
      {"Head", "sphere", white, {0, 2.1f, 0.4f}, {1.15f, 1.1f, 1.1f}},
      {"Comb 1", "sphere", red, {0, 2.75f, 0.15f}, {0.3f, 0.4f, 0.3f}},
      {"Comb 2", "sphere", red, {0, 2.82f, 0.45f}, {0.32f, 0.46f, 0.32f}},
      {"Comb 3", "sphere", red, {0, 2.72f, 0.74f}, {0.28f, 0.36f, 0.28f}},
      {"Beak", "cone", beak, {0, 2.0f, 1.05f}, {0.34f, 0.42f, 0.3f}, {90, 0, 0}},
      {"Wattle", "sphere", red, {0, 1.7f, 0.88f}, {0.22f, 0.34f, 0.2f}},
      {"Wing L", "sphere", wing, {-0.85f, 1.05f, -0.05f}, {0.35f, 0.9f, 1.1f}, {0, 0, 12}},
      {"Wing R", "sphere", wing, {0.85f, 1.05f, -0.05f}, {0.35f, 0.9f, 1.1f}, {0, 0, -12}},
      {"Tail 1", "cone", wing, {-0.2f, 1.6f, -0.95f}, {0.35f, 0.7f, 0.3f}, {-35, 0, 10}},
      {"Tail 2", "cone", wing, {0.2f, 1.6f, -0.95f}, {0.35f, 0.7f, 0.3f}, {-35, 0, -10}},
      {"Foot L", "rounded_box", beak, {-0.35f, 0.1f, 0.2f}, {0.32f, 0.16f, 0.55f}},
      {"Foot R", "rounded_box", beak, {0.35f, 0.1f, 0.2f}, {0.32f, 0.16f, 0.55f}},
  };
  AddEyes(p, 2.25f, 0.86f, 0.3f, 0.26f);
  AddCheeks(p, 1.95f, 0.85f, 0.45f, 0.2f);
  return BuildModel(body, "Chicken", p);
}

// The tuft at the tail's end is matched by hand to the tail's tilt and length, as on the cat.
engine::GameObject* Lion(engine::GameObject* body) {
  const Color fur(0.98f, 0.77f, 0.38f), mane(0.74f, 0.36f, 0.12f), muzzle(1.0f, 0.92f, 0.74f);
  std::vector<Part> p = {
      {"Body", "sphere", fur, {0, 0.95f, -0.1f}, {1.7f, 1.6f, 2.1f}},
      {"Mane", "sphere", mane, {0, 2.05f, 0.35f}, {2.25f, 2.15f, 1.3f}},
      {"Head", "sphere", fur, {0, 2.0f, 0.7f}, {1.35f, 1.25f, 1.15f}},
      {"Muzzle", "sphere", muzzle, {0, 1.75f, 1.2f}, {0.8f, 0.55f, 0.45f}},
      {"Nose", "sphere", mane, {0, 1.92f, 1.42f}, {0.28f, 0.18f, 0.14f}},
      {"Ear L", "sphere", fur, {-0.62f, 2.75f, 0.55f}, {0.4f, 0.4f, 0.25f}},
      {"Ear R", "sphere", fur, {0.62f, 2.75f, 0.55f}, {0.4f, 0.4f, 0.25f}},
      {"Tail", "cylinder", fur, {0, 1.3f, -1.3f}, {0.18f, 0.75f, 0.18f}, {-30, 0, 0}},
      {"Tail Tuft", "sphere", mane, {0, 2.0f, -1.7f}, {0.5f, 0.5f, 0.5f}},
  };
  // The mane's tufts ring the head, so the lion reads from behind too.
  for (int i = 0; i < 8; ++i) {
    // Eight steps of 45 degrees around the head's axis: i = 0 puts a tuft at x = 1.05, y = 2.05,
    // and i = 2 puts one at the top, x = 0, y = 3.05.
    const float a = static_cast<float>(i) / 8 * 6.2831853f;
    p.push_back({"Mane Tuft", "sphere", mane, {std::cos(a) * 1.05f, 2.05f + std::sin(a) * 1.0f, 0.2f}, glm::vec3(0.75f)});
  }
  AddEyes(p, 2.2f, 1.18f, 0.33f, 0.3f);
  return BuildModel(body, "Lion", p);
}

// The tail leans back 45 degrees, and the curl's position depends on that angle.
engine::GameObject* Monkey(engine::GameObject* body) {
  const Color fur(0.52f, 0.32f, 0.18f), face(0.98f, 0.82f, 0.64f), belly(0.86f, 0.66f, 0.46f);
  std::vector<Part> p = {
      {"Body", "sphere", fur, {0, 1.0f, 0}, {1.5f, 1.6f, 1.4f}},
      {"Belly", "sphere", belly, {0, 0.95f, 0.35f}, {1.0f, 1.15f, 0.9f}},
      {"Head", "sphere", fur, {0, 2.15f, 0.3f}, {1.4f, 1.3f, 1.25f}},
      {"Face", "sphere", face, {0, 2.05f, 0.72f}, {1.05f, 0.9f, 0.55f}},
      {"Mouth", "sphere", face, {0, 1.8f, 0.95f}, {0.7f, 0.45f, 0.4f}},
      {"Ear L", "sphere", fur, {-0.8f, 2.25f, 0.3f}, {0.55f, 0.55f, 0.22f}},
      {"Ear R", "sphere", fur, {0.8f, 2.25f, 0.3f}, {0.55f, 0.55f, 0.22f}},
      {"Ear Inner L", "sphere", face, {-0.82f, 2.25f, 0.38f}, {0.32f, 0.32f, 0.12f}},
      {"Ear Inner R", "sphere", face, {0.82f, 2.25f, 0.38f}, {0.32f, 0.32f, 0.12f}},
      {"Tail", "cylinder", fur, {0, 1.2f, -0.95f}, {0.18f, 0.8f, 0.18f}, {-45, 0, 0}},
      {"Tail Curl", "sphere", fur, {0, 1.85f, -1.5f}, glm::vec3(0.45f)},
  };
  AddEyes(p, 2.2f, 0.98f, 0.26f, 0.28f);
  return BuildModel(body, "Monkey", p);
}

// The wings roll the opposite way to the chicken's, so they spread at the bottom like flippers.
engine::GameObject* Penguin(engine::GameObject* body) {
  const Color black(0.14f, 0.16f, 0.24f), white(0.98f, 0.98f, 0.96f), beak(1.0f, 0.62f, 0.1f);
  std::vector<Part> p = {
      {"Body", "sphere", black, {0, 1.3f, 0}, {1.6f, 2.4f, 1.45f}},
      {"Belly", "sphere", white, {0, 1.15f, 0.32f}, {1.2f, 1.85f, 1.0f}},
      {"Face", "sphere", white, {0, 2.0f, 0.45f}, {1.05f, 0.7f, 0.7f}},
      {"Beak", "cone", beak, {0, 1.82f, 0.85f}, {0.32f, 0.45f, 0.3f}, {90, 0, 0}},
      {"Wing L", "rounded_box", black, {-0.85f, 1.25f, 0}, {0.2f, 1.25f, 0.7f}, {0, 0, -18}},
      {"Wing R", "rounded_box", black, {0.85f, 1.25f, 0}, {0.2f, 1.25f, 0.7f}, {0, 0, 18}},
      {"Foot L", "rounded_box", beak, {-0.34f, 0.1f, 0.25f}, {0.4f, 0.16f, 0.6f}},
      {"Foot R", "rounded_box", beak, {0.34f, 0.1f, 0.25f}, {0.4f, 0.16f, 0.6f}},
  };
  AddEyes(p, 2.08f, 0.74f, 0.26f, 0.24f);
  AddCheeks(p, 1.8f, 0.72f, 0.45f, 0.18f);
  return BuildModel(body, "Penguin", p);
}

}  // namespace

// State names are the same for every character while clip names carry the character's name, so
// "Jump Short" plays "Cat Jump Short" on the cat. Callers can therefore drive any model with the
// same state names.
std::shared_ptr<const engine::AnimatorController> CharacterAnimator(const char* characterName) {
  const std::string n = std::string(characterName) + " ";
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddFloat("Speed Multiplier", 1);
  c->AddState("Idle", {n + "Idle", kIdle, true});
  // Only the short and normal jumps are scaled by the parameter: at 2, the 0.28 second short jump
  // takes 0.14 seconds. The three long jump states keep their own speed.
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
  // The result keeps this table's order, which the header promises to be that of PlayerRenderID.
  // The name here picks the clips, while the builder writes the model's name itself, so the two
  // have to be kept alike by hand.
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
    // The lookup relies on BuildModel having added a CharacterPose; a builder that bypasses it
    // would leave nothing to connect here.
    model->GetComponent<CharacterPose>()->Animator = animator;
    // Every model starts hidden, so the caller has to activate the chosen one before a character
    // can be seen.
    model->SetActive(false);
    renders.push_back({e.id, model, animator});
  }
  return renders;
}

}  // namespace game::content

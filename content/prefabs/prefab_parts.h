#pragma once
// Small builders shared by the prefabs: meshes with a shared material, particle effects and fade
// groups wired to their members.
#include <initializer_list>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "framework/fade/fade_group.h"

namespace game::content {

// The sorting order of additive glows: before the other blended items, so they batch together
// (added light looks the same in any order).
inline constexpr int kGlowSortingOrder = -1;

// One shared material per look, so renderers of the same colour batch together.
std::shared_ptr<engine::Material> SharedMaterial(const std::string& name, const engine::Color& color,
                                                 const std::string& shader = "lit");

// A child carrying a procedural mesh, placed and scaled.
engine::MeshRenderer* AddMesh(engine::GameObject* parent, std::string name, const char* mesh,
                              std::shared_ptr<engine::Material> material, glm::vec3 position, glm::vec3 scale);

struct EffectLook {
  engine::Color color;
  bool loop;
  float duration;
  float rate;
  int maxParticles;
  float lifetime;
  float size;
};

// A particle effect on its own child, which starts inactive until the effect is played.
engine::ParticleSystem* AddEffect(engine::GameObject* parent, std::string name, const EffectLook& look,
                                  glm::vec3 position = glm::vec3(0));

// Gives every mesh and particle renderer below group's object its fade member and lists them, so
// members on objects that start inactive are faded too.
void WireFadeGroup(FadeGroup* group);

}  // namespace game::content

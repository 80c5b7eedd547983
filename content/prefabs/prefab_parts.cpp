/*
 * Builds the pieces that map and tile prefabs are made of: child objects with a mesh or a particle
 * system, the materials they share, and the lists that fade them together. A prefab fetches
 * materials by name, hangs meshes and effects under a parent, then calls WireFadeGroup once they
 * are in place, because the list holds only what exists at that moment. The material table is the
 * only state kept between calls.
 */
#include "content/prefabs/prefab_parts.h"

#include <algorithm>
#include <map>

#include "engine/core/transform.h"
#include "framework/fade/fade_mesh_renderer.h"
#include "framework/fade/fade_particle_renderer.h"
#include "framework/fade/fade_sprite_renderer.h"
#include "framework/util/func_go.h"

namespace game::content {

std::shared_ptr<engine::Material> SharedMaterial(const std::string& name, const engine::Color& color,
                                                 const std::string& shader) {
  static std::map<std::string, std::shared_ptr<engine::Material>> materials;
  // The name alone is the key: colour and shader count only on the first request, so asking for
  // "Tile Hit 1" again with another colour returns the first material unchanged.
  auto& m = materials[name];
  if (!m) {
    m = std::make_shared<engine::Material>(name);
    m->shader = shader;
    m->color = color;
  }
  return m;
}

engine::MeshRenderer* AddMesh(engine::GameObject* parent, std::string name, const char* mesh,
                              std::shared_ptr<engine::Material> material, glm::vec3 position, glm::vec3 scale) {
  auto* go = engine::GameObject::Create(std::move(name), parent);
  go->transform()->localPosition = position;
  go->transform()->localScale = scale;
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->SetSharedMaterial(std::move(material));
  return renderer;
}

engine::ParticleSystem* AddEffect(engine::GameObject* parent, std::string name, const EffectLook& look,
                                  glm::vec3 position) {
  auto* go = engine::GameObject::Create(std::move(name), parent);
  go->transform()->localPosition = position;
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->main.startColor = look.color;
  ps->main.loop = look.loop;
  ps->main.duration = look.duration;
  ps->main.maxParticles = look.maxParticles;
  ps->main.startLifetime = look.lifetime;
  ps->main.startSize = look.size;
  ps->main.playOnAwake = false;
  ps->emission.rateOverTime = engine::MinMaxCurve::Constant(look.rate);
  go->SetActive(false);
  return ps;
}

namespace {
// Takes at most one member per object, testing particles, then mesh, then sprite, and descends
// into children whether or not they are active.
void AddMembers(engine::GameObject* go, std::vector<engine::Ref<FadeObjectBase>>& out) {
  FadeObjectBase* member = nullptr;
  if (go->GetComponent<engine::ParticleSystem>())
    member = KivFuncGO::GetOrAddComponent<FadeParticleRenderer>(go);
  else if (go->GetComponent<engine::MeshRenderer>())
    member = KivFuncGO::GetOrAddComponent<FadeMeshRenderer>(go);
  else if (go->GetComponent<engine::SpriteRenderer>())
    member = KivFuncGO::GetOrAddComponent<FadeSpriteRenderer>(go);
  if (member) out.emplace_back(member);
  for (const auto& child : go->children()) AddMembers(child.get(), out);
}
}  // namespace

void WireFadeGroup(FadeGroup* group) {
  // Emptied first, so wiring a group again does not list its members twice.
  group->AllFadedObject.clear();
  AddMembers(group->gameObject(), group->AllFadedObject);
}

}  // namespace game::content

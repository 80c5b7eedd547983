/*
 * Assigning a shared material drops the private copy, so the next material() call clones whatever
 * is shared by then.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _shared = std::move(material);
  _instance.reset();
}

Material* MeshRenderer::material() {
  if (!_instance) {
    _instance = _shared ? std::make_unique<Material>(*_shared) : std::make_unique<Material>();
    _instance->name += " (Instance)";
  }
  return _instance.get();
}

}  // namespace engine

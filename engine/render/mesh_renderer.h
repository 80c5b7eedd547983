#pragma once
// MeshRenderer: draws a mesh with a material. sharedMaterial() is the material the renderer was
// given, possibly shared with others; material() gives this renderer its own copy on first access
// (and from then on draws with it), so changing it leaves the other renderers alone.
#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  std::string mesh;  // the mesh's name; the renderer resolves it

  const std::shared_ptr<Material>& sharedMaterial() const { return _shared; }
  // Also drops this renderer's own copy, as the engine does when a material is assigned.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of the shared material (an empty one if it has none).
  Material* material();
  bool hasMaterialInstance() const { return _instance != nullptr; }
  // The material that is drawn: the instance when one exists, else the shared one.
  const Material* drawnMaterial() const { return _instance ? _instance.get() : _shared.get(); }

 private:
  std::shared_ptr<Material> _shared;
  std::unique_ptr<Material> _instance;
};

}  // namespace engine

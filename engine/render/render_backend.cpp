/*
 * Prices a frame from its lists alone: each mesh batch, non-empty sky and UI batch is one draw
 * call. Mesh triangles are multiplied by the instance count; sky and UI triangles are vertices
 * divided by three.
 */
#include "engine/render/render_backend.h"

namespace engine {

DrawCounts CountDraws(const RenderFrame& frame) {
  DrawCounts c;
  for (const DrawBatch& b : frame.batches) {
    ++c.drawCalls;
    c.instances += static_cast<int>(b.instanceCount);
    c.triangles += MeshLibrary::Get(b.mesh).triangleCount() * static_cast<int>(b.instanceCount);
  }
  for (const CameraPass& pass : frame.cameras) {
    if (pass.skyVertexCount == 0) continue;
    ++c.drawCalls;
    c.triangles += static_cast<int>(pass.skyVertexCount / 3);
  }
  for (const UiBatch& b : frame.uiBatches) {
    ++c.drawCalls;
    c.triangles += static_cast<int>(b.vertexCount / 3);
  }
  return c;
}

}  // namespace engine

#pragma once
// CanvasRenderer: the UI pass. Draws the nodes of the UI layout walk in order (later siblings on
// top): the triangles of images (with their fill), text labels and particle systems, clipped by
// the RectMasks above them and batched while the texture and blending stay the same.
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/render/render_frame.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Canvas;
class Image;
class ParticleSystem;
class TextLabel;
class TextureRegistry;

class CanvasRenderer {
 public:
  // Appends the UI of the canvases (drawn in sorting order, ties in the given order) to frame.
  void Collect(std::vector<const Canvas*>& canvases, glm::ivec2 screen, TextureRegistry& textures,
               RenderFrame& frame);

 private:
  void DrawImage(const Image& image, const glm::mat3& m, const UiRect& rect, float alpha);
  void DrawText(const TextLabel& label, const glm::mat3& m, const UiRect& rect, float alpha);
  void DrawParticles(const ParticleSystem& particles, const glm::mat3& m, float alpha);
  // canvas_shapes.cpp: rounded rectangles, and the shadow and outline drawn under an image.
  void DrawImageEffects(const Image& image, const glm::mat3& m, const UiRect& rect, float alpha);
  void DrawRounded(const Image& image, const glm::mat3& m, const UiRect& rect, const glm::vec4& color);
  void RoundedRect(const glm::mat3& m, UiRect rect, float radius, const char* region, const glm::vec4& color);
  void Vertex(TextureId texture, glm::vec2 position, glm::vec2 uv, const glm::vec4& color);
  // Two triangles; p and uv go bottom-left, bottom-right, top-right, top-left.
  void Quad(TextureId texture, const glm::vec2* p, const glm::vec2* uv, const glm::vec4& color);
  // Cut to the clip of the masks above, when there is one.
  void Triangle(TextureId texture, const UiVertex (&t)[3]);

  RenderFrame* _frame = nullptr;
  BlendMode _blend = BlendMode::Alpha;  // of what is drawn now; a change starts a new batch
  TextureRegistry* _textures = nullptr;
  UiRect _clip;  // screen pixels; meaningful while _clipping
  bool _clipping = false;
  UiLayout _layout;  // reused: a warm frame allocates nothing
};

}  // namespace engine

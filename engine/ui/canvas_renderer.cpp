/*
 * Turns laid-out canvases into the frame's UI vertices and batches. Collect walks the layout's
 * nodes in order and sends each live, enabled image, label or particle system to its draw method.
 * Those produce quads or triangles in screen space, which Triangle cuts to the node's clip
 * rectangle and Vertex appends to the frame. The frame, texture registry, clip and blend mode
 * travel as member state rather than parameters, so Collect must set them before anything is
 * drawn.
 */
#include "engine/ui/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_effects.h"
#include "engine/ui/ui_clip.h"

namespace engine {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// The extra alpha scales only the colour's own alpha; the red, green and blue stay unmultiplied.
glm::vec4 ToVec(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Where a ray from c (inside or on the unit square) at angle a leaves the square.
glm::vec2 ExitPoint(glm::vec2 c, float a) {
  const glm::vec2 d(std::cos(a), std::sin(a));
  float t = 1e9f;
  for (int k = 0; k < 2; ++k) {
    // A ray almost parallel to an axis never usefully meets that axis's sides, and dividing by its
    // tiny component would blow up.
    if (std::abs(d[k]) < 1e-6f) continue;
    const float tk = ((d[k] > 0 ? 1.0f : 0.0f) - c[k]) / d[k];
    // A distance of about zero means c already lies on that side, so only crossings ahead count
    // and the nearest wins. From (0.5, 0.5) at 45 degrees both axes give 0.707, which is the
    // corner (1, 1).
    if (tk > 1e-6f) t = std::min(t, tk);
  }
  return glm::clamp(c + d * t, glm::vec2(0), glm::vec2(1));
}

// The wedge covered at full fill, in the rect's unit square: it runs from ccwStart towards
// increasing angles through range.
struct RadialFill {
  glm::vec2 centre;
  float ccwStart;  // radians
  float range;
};

// Picks centre and start so that the full wedge lies over the square. Radial90 with origin 1 sits
// at corner (0, 1) and runs from 270 to 360 degrees. The default case turns around the middle,
// starting towards the bottom, right, top or left side for origins 0 to 3.
RadialFill RadialFor(FillMethod method, int origin) {
  const float q = kTau / 4;
  origin = std::clamp(origin, 0, 3);
  switch (method) {
    case FillMethod::Radial90: {
      const glm::vec2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float starts[] = {0, 3 * q, 2 * q, q};
      return {centres[origin], starts[origin], q};
    }
    case FillMethod::Radial180: {
      const glm::vec2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      const float starts[] = {0, 3 * q, 2 * q, q};
      return {centres[origin], starts[origin], 2 * q};
    }
    default: {
      const float starts[] = {3 * q, 0, q, 2 * q};
      return {{0.5f, 0.5f}, starts[origin], kTau};
    }
  }
}

// Receives the glyphs that TextLayout::Place emits, transforms their corners and passes them to
// the quad callback. Positions and texture coordinates list the corners in the same order, which
// Quad relies on.
class LabelSink final : public GlyphSink {
 public:
  LabelSink(CanvasRenderer* owner, void (*quad)(CanvasRenderer*, const glm::vec2*, const glm::vec2*, const glm::vec4&),
            const glm::mat3& m, glm::vec4 tint, glm::vec4 spriteColor)
      : _owner(owner), _quad(quad), _m(m), _tint(tint), _spriteColor(spriteColor) {}
  void Emit(const PlacedGlyph& g) override {
    const glm::vec2 p[4] = {Apply(_m, g.min), Apply(_m, {g.max.x, g.min.y}), Apply(_m, g.max),
                            Apply(_m, {g.min.x, g.max.y})};
    const glm::vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
    _quad(_owner, p, uv, g.sprite ? _spriteColor : _tint);
  }

 private:
  CanvasRenderer* _owner;
  void (*_quad)(CanvasRenderer*, const glm::vec2*, const glm::vec2*, const glm::vec4&);
  glm::mat3 _m;
  glm::vec4 _tint;
  glm::vec4 _spriteColor;  // the coin keeps its colours, but not in a shadow or outline
};

}  // namespace

void CanvasRenderer::Collect(std::vector<const Canvas*>& canvases, glm::ivec2 screen, TextureRegistry& textures,
                             RenderFrame& frame) {
  _frame = &frame;
  _textures = &textures;
  _layout.Build(canvases, screen);
  for (const UiNode& node : _layout.nodes()) {
    // Skips only this node's components; the other nodes in the list are still visited with their
    // own alpha.
    if (node.alpha <= 0) continue;
    _clip = node.clip;
    _clipping = node.clipped;
    for (const auto& c : node.object->components()) {
      if (!c->IsAlive() || !c->enabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(c.get()))
        DrawImage(*image, node.toScreen, node.rect, node.alpha);
      else if (const auto* label = dynamic_cast<const TextLabel*>(c.get()))
        DrawText(*label, node.toScreen, node.rect, node.alpha);
      else if (const auto* particles = dynamic_cast<const ParticleSystem*>(c.get()))
        DrawParticles(*particles, node.toScreen, node.alpha);
    }
  }
  _clipping = false;
}

void CanvasRenderer::DrawImage(const Image& image, const glm::mat3& m, const UiRect& rect, float alpha) {
  const glm::vec4 color = ToVec(image.color, alpha);
  if (color.a <= 0) return;
  // Effects are emitted first so that they come beneath the image. The test above means a fully
  // transparent image gets no effects either.
  DrawImageEffects(image, m, rect, alpha);
  if (image.cornerRadius > 0) {
    DrawRounded(image, m, rect, color);
    return;
  }
  const FontAtlas& atlas = FontAtlas::Ui();
  TextureId texture = TextureRegistry::kUiAtlas;
  AtlasRegion region = atlas.white();
  // A region of the shared atlas wins over a texture of its own, and uvRect applies only to the
  // latter. There it holds a corner and a size: (0.25, 0, 0.5, 1) covers u from 0.25 to 0.75.
  if (const AtlasRegion* painted = atlas.Region(image.sprite)) {
    region = *painted;
  } else if (!image.sprite.empty()) {
    texture = _textures->Find(image.sprite);
    const glm::vec4& r = image.uvRect;
    region = {{r.x, r.y}, {r.x + r.z, r.y + r.w}};
    // The atlas has a white region too, so using it here keeps the quad in the same batch as its
    // atlas neighbours.
    if (texture == TextureRegistry::kWhite) texture = TextureRegistry::kUiAtlas, region = atlas.white();
  }
  // Both helpers take the same unit-square coordinate, so a partial fill crops the sprite instead
  // of squeezing it.
  const auto point = [&](glm::vec2 n) { return Apply(m, rect.min + n * rect.size()); };
  const auto uvAt = [&](glm::vec2 n) { return region.uvMin + n * (region.uvMax - region.uvMin); };

  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  // Everything except a partly filled radial image is a single quad, including a radial one at
  // full fill.
  if (image.type != ImageType::Filled || fill >= 1 ||
      image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
    glm::vec2 lo(0), hi(1);
    if (image.type == ImageType::Filled) {
      if (fill <= 0) return;
      const int axis = image.fillMethod == FillMethod::Vertical ? 1 : 0;
      if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
        // Origin 1 fills from the far side: a fill of 0.3 covers 0.7 to 1, where other origins
        // cover 0 to 0.3.
        if (image.fillOrigin == 1)
          lo[axis] = 1 - fill;
        else
          hi[axis] = fill;
      }
    }
    const glm::vec2 n[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const glm::vec2 p[4] = {point(n[0]), point(n[1]), point(n[2]), point(n[3])};
    const glm::vec2 uv[4] = {uvAt(n[0]), uvAt(n[1]), uvAt(n[2]), uvAt(n[3])};
    Quad(texture, p, uv, color);
    return;
  }
  if (fill <= 0) return;
  // Radial: a fan from the centre over the swept angle, through every square corner inside it.
  const RadialFill r = RadialFor(image.fillMethod, image.fillOrigin);
  const float sweep = fill * r.range;
  const float sign = image.fillClockwise ? -1.0f : 1.0f;
  // A clockwise fill of a partial wedge begins at its other end: Radial90 at origin 0 starts at 90
  // degrees and sweeps down to 0. A full turn begins at the same angle either way.
  const float start = image.fillClockwise && r.range < kTau ? r.ccwStart + r.range : r.ccwStart;
  // Holds at most six angles: the start, four corners and the end.
  float steps[8];
  int count = 0;
  steps[count++] = 0;
  for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
    const glm::vec2 d = corner - r.centre;
    // In Radial90 one corner is the centre itself and has no direction.
    if (glm::dot(d, d) < 1e-8f) continue;
    float t = sign * (std::atan2(d.y, d.x) - start);
    // Brings the angle travelled from the start into one positive turn, since fmod keeps the sign.
    // For a clockwise half fill around the middle from the bottom, the corners lie at 45, 315, 225
    // and 135 degrees; only 45 and 135 fall within the sweep of 180, giving three triangles over
    // the left half.
    t = std::fmod(std::fmod(t, kTau) + kTau, kTau);
    // The margins drop corners that coincide with either end, which would add empty triangles.
    if (t > 1e-5f && t < sweep - 1e-5f) {
      int k = count++;  // insertion keeps the angles in order
      for (; k > 1 && steps[k - 1] > t; --k) steps[k] = steps[k - 1];
      steps[k] = t;
    }
  }
  steps[count++] = sweep;
  for (int i = 0; i + 1 < count; ++i) {
    const glm::vec2 a = ExitPoint(r.centre, start + sign * steps[i]);
    const glm::vec2 b = ExitPoint(r.centre, start + sign * steps[i + 1]);
    Triangle(texture, {UiVertex{point(r.centre), uvAt(r.centre), color}, UiVertex{point(a), uvAt(a), color},
                       UiVertex{point(b), uvAt(b), color}});
  }
}

void CanvasRenderer::DrawText(const TextLabel& label, const glm::mat3& m, const UiRect& rect, float alpha) {
  const glm::vec4 tint = ToVec(label.color, alpha);
  if (tint.a <= 0 || label.text.empty()) return;
  const auto place = [&](glm::vec2 offset, const glm::vec4& color, const glm::vec4& spriteColor) {
    glm::mat3 shifted = m;
    // The offset is applied along the label's own axes, so shadows and outlines rotate and scale
    // with the text.
    shifted[2] += m[0] * offset.x + m[1] * offset.y;
    LabelSink sink(
        this,
        [](CanvasRenderer* self, const glm::vec2* p, const glm::vec2* uv, const glm::vec4& c) {
          self->Quad(TextureRegistry::kUiAtlas, p, uv, c);
        },
        shifted, color, spriteColor);
    TextLayout::Place(label.text, label.fontSize, label.alignment, rect.min, rect.max, sink, label.wordWrap,
                      label.font);
  };
  // Shadow, then outline, then the text itself on top.
  const GameObject* go = label.gameObject();
  if (const auto* shadow = go->GetComponent<Shadow>(); shadow && shadow->enabled())
    place(shadow->effectDistance, ToVec(shadow->effectColor, alpha), ToVec(shadow->effectColor, alpha));
  if (const auto* outline = go->GetComponent<Outline>(); outline && outline->enabled()) {
    // The diagonal factor keeps all eight copies equally far out: a width of 2 gives offsets of
    // 1.414 on both axes, again a length of 2.
    const float w = outline->effectWidth, d = w * 0.7071f;
    for (glm::vec2 o : {glm::vec2(w, 0), glm::vec2(-w, 0), glm::vec2(0, w), glm::vec2(0, -w), glm::vec2(d, d),
                        glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(-d, -d)})
      place(o, ToVec(outline->effectColor, alpha), ToVec(outline->effectColor, alpha));
  }
  // White leaves inline sprites in their own colours, faded only by the node's alpha and not by
  // the label's colour.
  place({0, 0}, tint, glm::vec4(1, 1, 1, alpha));
}

void CanvasRenderer::DrawParticles(const ParticleSystem& particles, const glm::mat3& m, float alpha) {
  if (particles.particleCount() == 0) return;
  // An atlas region keeps the particles in the batch of the images around them; the default
  // soft disc is the atlas's own.
  const FontAtlas& atlas = FontAtlas::Ui();
  const std::string& name = particles.renderer.texture;
  TextureId texture = TextureRegistry::kUiAtlas;
  AtlasRegion region = atlas.white();
  if (const AtlasRegion* painted = atlas.Region(name)) {
    region = *painted;
  } else if (name == "particle") {
    if (const AtlasRegion* soft = atlas.Region(FontAtlas::kSoft)) region = *soft;
  } else if (const TextureId own = _textures->Find(name); own != TextureRegistry::kWhite) {
    texture = own;
    region = {{0, 0}, {1, 1}};
  }
  const glm::vec2 uv[4] = {region.uvMin, {region.uvMax.x, region.uvMin.y}, region.uvMax,
                           {region.uvMin.x, region.uvMax.y}};
  // Vertex reads this mode when choosing a batch, so it must return to Alpha after the loop or
  // later images would blend additively too.
  if (particles.renderer.blend == ParticleBlend::Additive) _blend = BlendMode::Additive;
  particles.ForEachParticle([&](const Particle& p) {
    const auto [color, size] = particles.LookOf(p);
    const glm::vec4 c = ToVec(color, alpha);
    // Leaves the callback for this particle only; the rest are still drawn.
    if (c.a <= 0 || size <= 0) return;
    const glm::vec2 centre(p.position), h(size * 0.5f);
    const glm::vec2 corners[4] = {Apply(m, centre - h), Apply(m, centre + glm::vec2(h.x, -h.y)), Apply(m, centre + h),
                                  Apply(m, centre + glm::vec2(-h.x, h.y))};
    Quad(texture, corners, uv, c);
  });
  _blend = BlendMode::Alpha;
}

void CanvasRenderer::Vertex(TextureId texture, glm::vec2 position, glm::vec2 uv, const glm::vec4& color) {
  auto& batches = _frame->uiBatches;
  // Taken before the push below, so a new batch starts at exactly the vertex about to be added.
  const auto first = static_cast<uint32_t>(_frame->uiVertices.size());
  // Only the last batch is compared, which preserves drawing order: atlas, own texture, atlas
  // makes three batches, not two.
  if (batches.empty() || batches.back().texture != texture || batches.back().blend != _blend)
    batches.push_back({texture, first, 0, _blend});
  _frame->uiVertices.push_back({position, uv, color});
  ++batches.back().vertexCount;
}

void CanvasRenderer::Quad(TextureId texture, const glm::vec2* p, const glm::vec2* uv, const glm::vec4& color) {
  // Corners must go round the outline in order, because the quad is split along the diagonal from
  // corner 0 to corner 2.
  Triangle(texture, {UiVertex{p[0], uv[0], color}, UiVertex{p[1], uv[1], color}, UiVertex{p[2], uv[2], color}});
  Triangle(texture, {UiVertex{p[0], uv[0], color}, UiVertex{p[2], uv[2], color}, UiVertex{p[3], uv[3], color}});
}

void CanvasRenderer::Triangle(TextureId texture, const UiVertex (&t)[3]) {
  const auto inside = [&](const UiVertex& v) {
    return v.position.x >= _clip.min.x && v.position.x <= _clip.max.x && v.position.y >= _clip.min.y &&
           v.position.y <= _clip.max.y;
  };
  // Triangles wholly within the clip, edges included, skip the cutting and keep their vertices
  // unchanged.
  if (!_clipping || (inside(t[0]) && inside(t[1]) && inside(t[2]))) {
    for (const UiVertex& v : t) Vertex(texture, v.position, v.uv, v.color);
    return;
  }
  UiVertex polygon[kMaxClippedCorners];
  const int n = ClipTriangle(t, _clip, polygon);
  // A triangle cut by a rectangle stays convex, so a fan from its first corner covers it: five
  // corners give three triangles, and fewer than three give none.
  for (int i = 1; i + 1 < n; ++i)
    for (const UiVertex& v : {polygon[0], polygon[i], polygon[i + 1]}) Vertex(texture, v.position, v.uv, v.color);
}

}  // namespace engine


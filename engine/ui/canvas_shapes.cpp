// The CanvasRenderer's rounded shapes: rectangles sliced in nine from the atlas's discs, so a
// rounded panel, its outline and its soft shadow are a few quads of the one UI texture.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_effects.h"

namespace engine {

namespace {
glm::vec4 ToVec(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

UiRect Grow(UiRect r, float by) { return {r.min - glm::vec2(by), r.max + glm::vec2(by)}; }

// The part of the rectangle a horizontal or vertical fill shows.
UiRect Filled(const Image& image, UiRect r) {
  if (image.type != ImageType::Filled) return r;
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  const int axis = image.fillMethod == FillMethod::Vertical ? 1 : image.fillMethod == FillMethod::Horizontal ? 0 : -1;
  if (axis < 0) return r;
  const float length = (r.max[axis] - r.min[axis]) * fill;
  if (image.fillOrigin == 1)
    r.min[axis] = r.max[axis] - length;
  else
    r.max[axis] = r.min[axis] + length;
  return r;
}
}  // namespace

void CanvasRenderer::RoundedRect(const glm::mat3& m, UiRect rect, float radius, const char* regionName,
                                 const glm::vec4& color) {
  const glm::vec2 size = rect.max - rect.min;
  if (size.x <= 0 || size.y <= 0 || color.a <= 0) return;
  const AtlasRegion* region = FontAtlas::Ui().Region(regionName);
  if (!region) return;
  radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) / 2);
  const glm::vec2 uvCentre = (region->uvMin + region->uvMax) / 2.0f;
  const float xs[4] = {rect.min.x, rect.min.x + radius, rect.max.x - radius, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + radius, rect.max.y - radius, rect.max.y};
  const float us[4] = {region->uvMin.x, uvCentre.x, uvCentre.x, region->uvMax.x};
  const float vs[4] = {region->uvMin.y, uvCentre.y, uvCentre.y, region->uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const glm::vec2 p[4] = {Apply(m, {xs[i], ys[j]}), Apply(m, {xs[i + 1], ys[j]}), Apply(m, {xs[i + 1], ys[j + 1]}),
                              Apply(m, {xs[i], ys[j + 1]})};
      const glm::vec2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      Quad(TextureRegistry::kUiAtlas, p, uv, color);
    }
}

void CanvasRenderer::DrawImageEffects(const Image& image, const glm::mat3& m, const UiRect& rect, float alpha) {
  const GameObject* go = image.gameObject();
  const UiRect shape = Filled(image, rect);
  if (const auto* shadow = go->GetComponent<Shadow>(); shadow && shadow->enabled()) {
    const UiRect r = Grow({shape.min + shadow->effectDistance, shape.max + shadow->effectDistance}, shadow->softness);
    // The soft disc is solid to half its radius: double the reach so the blur spans softness.
    const bool soft = shadow->softness > 0;
    RoundedRect(m, r, soft ? (image.cornerRadius + shadow->softness) * 2 : image.cornerRadius,
                soft ? FontAtlas::kSoft : FontAtlas::kRound, ToVec(shadow->effectColor, alpha));
  }
  if (const auto* outline = go->GetComponent<Outline>(); outline && outline->enabled())
    RoundedRect(m, Grow(shape, outline->effectWidth),
                image.cornerRadius > 0 ? image.cornerRadius + outline->effectWidth : 0, FontAtlas::kRound,
                ToVec(outline->effectColor, alpha));
}

void CanvasRenderer::DrawRounded(const Image& image, const glm::mat3& m, const UiRect& rect, const glm::vec4& color) {
  // A sliced image stretches its own painted sprite's middle (a frame, a ring) instead of the disc.
  const bool sliced = image.type == ImageType::Sliced && FontAtlas::Ui().Region(image.sprite);
  RoundedRect(m, Filled(image, rect), image.cornerRadius, sliced ? image.sprite.c_str() : FontAtlas::kRound, color);
}

}  // namespace engine

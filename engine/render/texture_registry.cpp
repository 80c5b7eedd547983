/*
 * Hands out small ids for texture names and makes the pixels behind an id only when they are first
 * asked for. Find and RenderTarget turn a name into an index in _entries through _byName, and
 * Image then fills that entry by drawing a pattern, asking the atlas source or decoding a PNG.
 * Entries are appended and never removed, so an id keeps its meaning for the registry's life.
 */
#include "engine/render/texture_registry.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

TextureImage Solid(uint8_t value) {
  TextureImage t;
  t.width = t.height = 4;
  // The value fills alpha as well, so Solid(255) is opaque white.
  t.rgba.assign(4 * 4 * 4, value);
  return t;
}

// Bands across the road (v) that scroll with it, and bright edge lines along it (u).
TextureImage Stripes() {
  TextureImage t;
  t.width = t.height = 64;
  t.repeat = t.mipmaps = true;
  t.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float band = 0.5f + 0.5f * std::cos(static_cast<float>(y) / 64.0f * 6.2831853f);
      // One cosine period spans the 64 rows, so the pattern tiles without a seam. Row 0 has band
      // 1, which clamps to full brightness (255); row 32 has band 0, giving 0.80, stored as 204.
      float v = 0.80f + 0.20f * std::clamp((band - 0.35f) * 4.0f, 0.0f, 1.0f);
      if (x < 2 || x >= 62) v = 1.0f;
      uint8_t* p = &t.rgba[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(v * 255));
      p[3] = 255;
    }
  return t;
}

TextureImage SoftDisc() {
  TextureImage t;
  t.width = t.height = 64;
  t.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = (x + 0.5f) / 32.0f - 1, dy = (y + 0.5f) / 32.0f - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      uint8_t* p = &t.rgba[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Smoothstep of the distance to the rim: a = 0.5 gives 0.25 * 2 = 0.5, stored as 128. Only
      // alpha fades; the colour stays white.
      p[3] = static_cast<uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
    }
  return t;
}

TextureImage LoadPng(const std::filesystem::path& file) {
  int w = 0, h = 0, n = 0;
  // Rows top first as stored; texture coordinate v = 0 is then the top, so flip to GL's bottom-up.
  stbi_set_flip_vertically_on_load(1);
  // The last argument forces four channels whatever the file holds, which the copy below relies
  // on.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Warning("Texture: cannot decode " + file.string() + ": " + stbi_failure_reason());
    return Solid(255);
  }
  TextureImage t;
  t.width = w;
  t.height = h;
  // The cast comes first so that the size is computed in size_t, not int.
  t.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return t;
}

}  // namespace

TextureRegistry::TextureRegistry() {
  // The order must match kWhite, kStripes, kParticle and kUiAtlas: the position becomes both the
  // id and the builtin case in Image.
  for (const char* name : {"white", "stripes", "particle", "ui_atlas"}) {
    Entry e;
    e.builtin = static_cast<int>(_entries.size());
    _byName.emplace(name, static_cast<TextureId>(_entries.size()));
    _entries.push_back(std::move(e));
  }
  _byName.emplace("", kWhite);
}

TextureId TextureRegistry::Find(std::string_view name) {
  if (auto it = _byName.find(name); it != _byName.end()) return it->second;
  const std::filesystem::path file = Resources::root() / "sprites" / (std::string(name) + ".png");
  std::error_code ec;
  TextureId id = kWhite;
  if (name.find("..") == std::string_view::npos && std::filesystem::is_regular_file(file, ec)) {
    id = static_cast<TextureId>(_entries.size());
    Entry e;
    e.file = file;
    _entries.push_back(std::move(e));
  } else {
    Log::Warning("Texture: no sprite named '" + std::string(name) + "'; drawing it plain");
  }
  // Misses are remembered too, so the warning comes once per name and a file added later is not
  // noticed.
  _byName.emplace(std::string(name), id);
  return id;
}

TextureId TextureRegistry::RenderTarget(std::string_view name, int width, int height) {
  // Only an existing render target is reused. A name bound to anything else is bound to a new
  // entry, while ids given out earlier still lead to the old one.
  if (auto it = _byName.find(name); it != _byName.end() && _entries[it->second].image &&
                                    _entries[it->second].image->renderTarget)
    return it->second;
  const auto id = static_cast<TextureId>(_entries.size());
  Entry e;
  e.image = std::make_unique<TextureImage>();
  e.image->width = std::clamp(width, 1, 4096);
  e.image->height = std::clamp(height, 1, 4096);
  e.image->renderTarget = true;
  _entries.push_back(std::move(e));
  _byName.insert_or_assign(std::string(name), id);
  return id;
}

const TextureImage& TextureRegistry::Image(TextureId id) const {
  const Entry& e = _entries[id < _entries.size() ? id : kWhite];
  // The image lives on the heap, so a returned reference survives growth of _entries.
  if (!e.image) {
    switch (e.builtin) {
      case kWhite: e.image = std::make_unique<TextureImage>(Solid(255)); break;
      case kStripes: e.image = std::make_unique<TextureImage>(Stripes()); break;
      case kParticle: e.image = std::make_unique<TextureImage>(SoftDisc()); break;
      case kUiAtlas: e.image = std::make_unique<TextureImage>(_uiAtlas ? _uiAtlas() : Solid(255)); break;
      // File entries keep builtin at -1 and land here; render targets already have an image and
      // skip the switch.
      default: e.image = std::make_unique<TextureImage>(LoadPng(e.file)); break;
    }
  }
  return *e.image;
}

}  // namespace engine

#pragma once
// TextureRegistry: the textures renderers name, by id. Built-in ones are drawn in code ("white",
// "stripes" for roads, "particle" a soft disc, the UI atlas with the font and the coin icon);
// any other name is a PNG under the resources' "sprites" folder, loaded on first use.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_frame.h"

namespace engine {

struct TextureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool repeat = false;   // wrap (else clamp to the edge)
  bool mipmaps = false;  // for textures seen at a slant, like the road
  bool renderTarget = false;  // no pixels here: a camera draws it (rgba stays empty)
};

class TextureRegistry {
 public:
  static constexpr TextureId kWhite = 0, kStripes = 1, kParticle = 2, kUiAtlas = 3;

  TextureRegistry();
  // The texture for a name ("" is white). A file that cannot be found is white, with one warning.
  TextureId Find(std::string_view name);
  // The render texture of that name, made on first use at that size (later sizes are ignored:
  // a texture keeps the size it was made with).
  TextureId RenderTarget(std::string_view name, int width, int height);
  // Its pixels, made or loaded on first use (a file that fails to decode is white).
  const TextureImage& Image(TextureId id) const;
  size_t size() const { return _entries.size(); }
  // What the UI atlas holds, asked on its first use: the interface supplies it, the renderer does
  // not know the interface. White until set.
  void SetUiAtlas(std::function<TextureImage()> source) { _uiAtlas = std::move(source); }

 private:
  std::function<TextureImage()> _uiAtlas;
  struct Entry {
    std::filesystem::path file;  // empty for built-ins
    mutable std::unique_ptr<TextureImage> image;
    int builtin = -1;
  };
  std::vector<Entry> _entries;
  std::map<std::string, TextureId, std::less<>> _byName;
};

}  // namespace engine

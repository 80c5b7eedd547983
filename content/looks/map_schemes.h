#pragma once
// The colour schemes of the three maps and of the tiles. A scheme id means the same tile colour on
// every map (tiles have one variant per id); each map gives that id its own road and backdrop.
//
// Contrast: tiles are light (relative luminance 0.4 and more) and roads are dark (below 0.03), so
// a tile stands out from the road by brightness alone, at a contrast ratio above 4.5:1, which
// holds for every kind of colour blindness; hues only add to it. The tile hues (amber, sky blue,
// mint, rose) come from palettes chosen to stay apart under red-green and blue-yellow deficiency.
#include <array>

#include "engine/core/color.h"
#include "run/map_ids.h"

namespace game::content {

struct TileScheme {
  MapColorID id;
  engine::Color normal;  // before the landing
  engine::Color hit;     // after it: lighter, so a landed tile reads as done
};

struct MapScheme {
  MapColorID id;
  engine::Color road;        // the moving road surface
  engine::Color roadEdge;    // the rails on both sides of the road
  engine::Color backTop;     // backdrop, top of the screen
  engine::Color backBottom;  // backdrop, at the horizon
};

struct MapLook {
  MapTypeID type;
  const char* name;
  bool changeSequentially;
  std::array<MapScheme, 4> schemes;
};

const std::array<TileScheme, 4>& TileSchemes();
const std::array<MapLook, 3>& MapLooks();

// WCAG relative luminance and contrast ratio, for checking authored colours.
float RelativeLuminance(const engine::Color& c);
float ContrastRatio(const engine::Color& a, const engine::Color& b);

}  // namespace game::content

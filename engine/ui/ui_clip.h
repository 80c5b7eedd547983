#pragma once
// Clipping of UI triangles to a screen-aligned rectangle (Sutherland–Hodgman), with positions,
// texture coordinates and colours interpolated along the cut edges.
#include "engine/render/render_frame.h"
#include "engine/ui/rect_layout.h"

namespace engine {

// A triangle clipped by four edges has at most seven corners.
constexpr int kMaxClippedCorners = 7;

// The clipped polygon's corners (in order, convex) into out; returns their count, 0 when nothing
// of the triangle is left inside.
int ClipTriangle(const UiVertex (&triangle)[3], const UiRect& clip, UiVertex (&out)[kMaxClippedCorners]);

// The intersection; empty (size not positive) when they do not meet.
UiRect Intersect(const UiRect& a, const UiRect& b);

}  // namespace engine

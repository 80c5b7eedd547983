/*
 * Cuts a triangle against the four sides of a rectangle in turn, each pass reading the polygon the
 * previous one wrote.
 */
#include "engine/ui/ui_clip.h"

#include <algorithm>

namespace engine {

namespace {

UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
}

// Keeps the part of polygon in on the inner side of one edge: axis 0/1, keep >= bound (low) or <=.
int ClipEdge(const UiVertex* in, int count, int axis, float bound, bool low, UiVertex* out) {
  // The bound itself counts as inside, so a corner lying exactly on the edge is kept.
  const auto inside = [&](const UiVertex& v) { return low ? v.position[axis] >= bound : v.position[axis] <= bound; };
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const UiVertex& a = in[i];
    const UiVertex& b = in[(i + 1) % count];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[n++] = a;
    // The corners lie on different sides, so the divisor is never zero. From x = -10 to 30 with
    // bound 0, t = 10 / 40 = 0.25.
    if (ia != ib) out[n++] = Lerp(a, b, (bound - a.position[axis]) / (b.position[axis] - a.position[axis]));
  }
  return n;
}

}  // namespace

int ClipTriangle(const UiVertex (&triangle)[3], const UiRect& clip, UiVertex (&out)[kMaxClippedCorners]) {
  UiVertex a[kMaxClippedCorners], b[kMaxClippedCorners];
  std::copy(triangle, triangle + 3, a);
  int n = 3;
  // The passes alternate between two buffers because ClipEdge cannot write over its input. An
  // emptied polygon passes through the remaining calls as count 0.
  n = ClipEdge(a, n, 0, clip.min.x, true, b);
  n = ClipEdge(b, n, 0, clip.max.x, false, a);
  n = ClipEdge(a, n, 1, clip.min.y, true, b);
  n = ClipEdge(b, n, 1, clip.max.y, false, out);
  return n >= 3 ? n : 0;
}

UiRect Intersect(const UiRect& a, const UiRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

}  // namespace engine

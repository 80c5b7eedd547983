/*
 * Draws the interface icons as mathematical shapes: each painter takes a point and returns white,
 * opaque inside the shape and transparent outside. The shapes are signed distances, combined with
 * min to join two, max to intersect them, and max with a negated distance to cut one out of
 * another. The order matters, because a part joined after a cut is not cut by it. IconPainters
 * lists the painters by sprite name, and IconSprite gives the matching name for an Icon.
 */
#include "content/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace game::content::ui {

namespace {

using glm::vec2;
using glm::vec4;
constexpr float kPi = std::numbers::pi_v<float>;

// Distances in icon units (the icon spans [-1, 1]); negative inside.
float Circle(vec2 p, float r) { return glm::length(p) - r; }
// The rounding is taken off the half size first and added back as distance, so rounded corners do
// not enlarge the box: half 0.2 with round 0.05 is a core of 0.15 grown by 0.05.
float Box(vec2 p, vec2 centre, vec2 half, float round = 0) {
  const vec2 q = glm::abs(p - centre) - half + vec2(round);
  return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}
// Projects p onto the line and clamps to its ends, which gives a bar with round caps; thickness is
// the radius, half the full width. The two ends must differ, or the division is by zero.
float Segment(vec2 p, vec2 a, vec2 b, float thickness) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - thickness;
}
float Cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  const vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  const vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  const vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
  const vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
  const vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
  // The sign of the corners' turning direction, so they may be given clockwise or anticlockwise.
  const float s = Cross2(e0, e2) < 0 ? -1.0f : 1.0f;
  // Compares squared distances to the three edges, so one square root at the end is enough.
  const float d = std::min({glm::dot(pq0, pq0), glm::dot(pq1, pq1), glm::dot(pq2, pq2)});
  const bool inside = s * Cross2(v0, e0) > 0 && s * Cross2(v1, e1) > 0 && s * Cross2(v2, e2) > 0;
  return std::sqrt(d) * (inside ? -1.0f : 1.0f);
}
float Star(vec2 p, float outer, float inner) {
  // Folded into the half-point between a tip and the next valley (36 degrees), where the star's
  // edge is one straight line.
  const float half = kPi / 5;
  // The angle is measured from straight up and mirrored left to right, then reduced to one
  // 72-degree point: 100 degrees becomes 28, and 50 becomes 22 after the fold below.
  float f = std::fmod(std::fabs(std::atan2(p.x, p.y)), 2 * half);
  if (f > half) f = 2 * half - f;
  const vec2 q = glm::length(p) * vec2(std::sin(f), std::cos(f));
  return Triangle(q, vec2(0), vec2(0, outer), inner * vec2(std::sin(half), std::cos(half)));
}

// Coverage of a distance; the atlas samples each pixel nine times, which smooths the edge.
vec4 White(float d) { return {1, 1, 1, d <= 0 ? 1.0f : 0.0f}; }

vec4 Gear(vec2 p) {
  const float a = std::atan2(p.y, p.x);
  const float sector = 2 * kPi / 8;
  // Turns every angle into an offset from the nearest of eight teeth, between -22.5 and 22.5
  // degrees, so one box draws them all: 50 degrees becomes 5. Adding kPi first keeps the fmod
  // argument from going negative.
  const float f = std::fmod(a + kPi + sector / 2, sector) - sector / 2;
  const vec2 q = glm::length(p) * vec2(std::cos(f), std::sin(f));
  const float tooth = Box(q, vec2(0.72f, 0), vec2(0.2f, 0.15f), 0.05f);
  // Teeth reach from 0.52 to 0.92, so they overlap the 0.68 disc and leave no seam; the hole is
  // cut last.
  return White(std::max(std::min(Circle(p, 0.68f), tooth), -Circle(p, 0.28f)));
}
vec4 Gift(vec2 p) {
  float d = std::min(Box(p, {0, -0.32f}, {0.72f, 0.52f}, 0.06f), Box(p, {0, 0.32f}, {0.86f, 0.16f}, 0.06f));
  d = std::max(d, -Box(p, {0, -0.1f}, {0.09f, 0.9f}));  // the ribbon, as a gap
  d = std::max(d, -Box(p, {0, 0.12f}, {0.95f, 0.04f}));
  // The bow is joined after the ribbon's gaps are cut; otherwise the vertical gap, which reaches
  // up to 0.8, would split the knot.
  const float bow = std::min(Circle(p - vec2(-0.26f, 0.68f), 0.2f), Circle(p - vec2(0.26f, 0.68f), 0.2f));
  d = std::min(d, std::max(bow, -Circle(p - vec2(-0.26f, 0.68f), 0.08f)));
  return White(std::max(std::min(d, Circle(p - vec2(0, 0.6f), 0.1f)), -Circle(p - vec2(0.26f, 0.68f), 0.08f)));
}
vec4 Trophy(vec2 p) {
  // The circle would reach up to 0.9; cutting it at 0.8 gives the cup a flat rim.
  const float cup = std::max(std::min(Circle(p - vec2(0, 0.35f), 0.55f), 1.0f), p.y - 0.8f);
  // The absolute value of a circle's distance, less a width, makes a ring: here from 0.15 to 0.29
  // around each centre.
  const float handles = std::min(std::fabs(Circle(p - vec2(-0.55f, 0.45f), 0.22f)) - 0.07f,
                                 std::fabs(Circle(p - vec2(0.55f, 0.45f), 0.22f)) - 0.07f);
  float d = std::min(cup, handles);
  d = std::min(d, Box(p, {0, -0.35f}, {0.09f, 0.25f}));
  d = std::min(d, Box(p, {0, -0.72f}, {0.42f, 0.12f}, 0.04f));
  return White(d);
}
vec4 Character(vec2 p) {
  const float head = Circle(p - vec2(0, 0.28f), 0.42f);
  const float ears = std::min(Triangle(p, {-0.44f, 0.42f}, {-0.34f, 0.92f}, {-0.06f, 0.62f}),
                              Triangle(p, {0.44f, 0.42f}, {0.34f, 0.92f}, {0.06f, 0.62f}));
  const float body = Box(p, {0, -0.72f}, {0.62f, 0.3f}, 0.28f);
  float d = std::min({head, ears, body});
  // The eyes are holes, so whatever lies behind the icon shows through them.
  d = std::max(d, -std::min(Circle(p - vec2(-0.16f, 0.3f), 0.08f), Circle(p - vec2(0.16f, 0.3f), 0.08f)));
  return White(d);
}
vec4 Lock(vec2 p) {
  const float body = Box(p, {0, -0.38f}, {0.62f, 0.5f}, 0.12f);
  // Keeps the part of the ring above 0.12, which is exactly the top of the body, so the shackle
  // meets it without a gap.
  const float shackle = std::max(std::fabs(Circle(p - vec2(0, 0.22f), 0.38f)) - 0.11f, -(p.y - 0.12f));
  float d = std::min(body, shackle);
  d = std::max(d, -std::min(Circle(p - vec2(0, -0.3f), 0.13f), Box(p, {0, -0.52f}, {0.05f, 0.18f})));
  return White(d);
}
// Subtracting 0.06 grows the triangle by that much on every side and rounds its corners.
vec4 Play(vec2 p) { return White(Triangle(p, {-0.5f, -0.72f}, {0.78f, 0}, {-0.5f, 0.72f}) - 0.06f); }
vec4 Pause(vec2 p) {
  return White(std::min(Box(p, {-0.32f, 0}, {0.17f, 0.7f}, 0.08f), Box(p, {0.32f, 0}, {0.17f, 0.7f}, 0.08f)));
}
vec4 Disc(vec2 p) {
  float d = std::max(Circle(p, 0.92f), -Circle(p, 0.14f));
  // Cuts a groove from radius 0.57 to 0.63; the next line cuts a wider one from 0.28 to 0.44.
  d = std::max(d, -(std::fabs(Circle(p, 0.6f)) - 0.03f));
  d = std::max(d, -(std::fabs(Circle(p, 0.36f)) - 0.08f));
  return White(d);
}
vec4 Back(vec2 p) {
  return White(std::min({Segment(p, {-0.62f, 0}, {0.66f, 0}, 0.13f), Segment(p, {-0.62f, 0}, {-0.05f, 0.58f}, 0.13f),
                         Segment(p, {-0.62f, 0}, {-0.05f, -0.58f}, 0.13f)}));
}
vec4 Ad(vec2 p) {
  const float screen = std::fabs(Box(p, {0, 0}, {0.86f, 0.62f}, 0.18f)) - 0.08f;
  return White(std::min(screen, Triangle(p, {-0.22f, -0.3f}, {0.34f, 0}, {-0.22f, 0.3f}) - 0.03f));
}
// Moved down by 0.04 because a five-pointed star reaches further up from its centre (0.95) than
// down (about 0.77).
vec4 StarIcon(vec2 p) { return White(Star(p - vec2(0, -0.04f), 0.95f, 0.42f)); }
vec4 Check(vec2 p) {
  return White(std::min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.14f),
                        Segment(p, {-0.18f, -0.45f}, {0.66f, 0.5f}, 0.14f)));
}
vec4 Close(vec2 p) {
  return White(std::min(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                        Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f)));
}

// Points up: turn its object to point it elsewhere.
vec4 Chevron(vec2 p) {
  return White(std::min(Segment(p, {-0.62f, -0.3f}, {0, 0.32f}, 0.16f), Segment(p, {0.62f, -0.3f}, {0, 0.32f}, 0.16f)));
}
// A hand pointing up with its index finger, the other fingers curled into the palm.
vec4 Hand(vec2 p) {
  const float finger = Segment(p, {-0.12f, -0.1f}, {-0.12f, 0.78f}, 0.15f);
  const float palm = Box(p, {0.08f, -0.42f}, {0.42f, 0.42f}, 0.2f);
  const float thumb = Segment(p, {-0.34f, -0.42f}, {-0.62f, -0.08f}, 0.14f);
  float d = std::min({finger, palm, thumb});
  // The curled fingers' creases, as thin gaps across the palm's top.
  for (float x : {0.16f, 0.36f}) d = std::max(d, -Box(p, {x, -0.12f}, {0.02f, 0.16f}));
  return White(d);
}

// The names must match those in IconSprite letter for letter, since nothing else links the two. A
// new icon needs an entry in both; the coin has no painter here.
constexpr std::pair<const char*, engine::IconPainter> kPainters[] = {
    {"icon_gear", Gear},   {"icon_gift", Gift}, {"icon_trophy", Trophy}, {"icon_character", Character},
    {"icon_lock", Lock},   {"icon_play", Play}, {"icon_pause", Pause},   {"icon_disc", Disc},
    {"icon_back", Back},   {"icon_ad", Ad},     {"icon_star", StarIcon}, {"icon_check", Check},
    {"icon_close", Close}, {"icon_chevron", Chevron}, {"icon_hand", Hand},
};

}  // namespace

const char* IconSprite(Icon icon) {
  switch (icon) {
    case Icon::Coin: return "coin";
    case Icon::Gear: return "icon_gear";
    case Icon::Gift: return "icon_gift";
    case Icon::Trophy: return "icon_trophy";
    case Icon::Character: return "icon_character";
    case Icon::Lock: return "icon_lock";
    case Icon::Play: return "icon_play";
    case Icon::Pause: return "icon_pause";
    case Icon::Disc: return "icon_disc";
    case Icon::Back: return "icon_back";
    case Icon::Ad: return "icon_ad";
    case Icon::Star: return "icon_star";
    case Icon::Check: return "icon_check";
    case Icon::Close: return "icon_close";
    case Icon::Chevron: return "icon_chevron";
    case Icon::Hand: return "icon_hand";
  }
  // Reached only by a value that no case names.
  return "";
}

// A view of a static array, so it stays valid for the whole run and the caller owns nothing.
std::span<const std::pair<const char*, engine::IconPainter>> IconPainters() { return kPainters; }

}  // namespace game::content::ui

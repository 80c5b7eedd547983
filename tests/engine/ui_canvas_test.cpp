// The UI pass through the null backend: reference-space scaling, RectTransform layout, canvas
// group alpha, image fills and draw order.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "tests/engine/render_scene.h"
#include "tests/support/test_world.h"

using namespace tt::test;
using engine::GameObject;

namespace {

// Builds UI trees, renders a frame without a real graphics device and checks the vertices and
// batches it recorded. AddImage creates a child with a given layout and returns its image; Area,
// Min and Max reduce a frame's vertices to numbers that can be compared. A plain image or a
// particle gives two triangles, six unshared vertices, stored in draw order, so an index such as 6
// or 12 picks out the second or third item. Positions are in pixels with y pointing up. A change
// to the tree shows only after the next step, so tests step before they read the frame.
engine::Image* AddImage(const char* name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  auto* go = GameObject::CreateUI(name, parent);
  auto* rt = go->rectTransform();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go->AddComponent<engine::Image>();
}

// The area covered by the UI triangles of a frame.
float Area(const engine::RenderFrame& frame) {
  float area = 0;
  // Adding 2 to the index, rather than subtracting it from the unsigned size, keeps an empty frame
  // from wrapping around.
  for (size_t i = 0; i + 2 < frame.uiVertices.size(); i += 3) {
    const glm::vec2 a = frame.uiVertices[i].position, b = frame.uiVertices[i + 1].position,
                    c = frame.uiVertices[i + 2].position;
    // Half the cross product of two edges. The absolute value makes winding irrelevant: a 400 by
    // 200 quad gives 40000 + 40000. Overlapping triangles would count twice.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

// An empty frame yields the starting value 1e9, not a position, so callers check that something
// was drawn.
glm::vec2 Min(const engine::RenderFrame& frame) {
  glm::vec2 m(1e9f);
  for (const auto& v : frame.uiVertices) m = glm::min(m, v.position);
  return m;
}
// Starts from the opposite extreme, so an empty frame yields -1e9.
glm::vec2 Max(const engine::RenderFrame& frame) {
  glm::vec2 m(-1e9f);
  for (const auto& v : frame.uiVertices) m = glm::max(m, v.position);
  return m;
}

}  // namespace

TEST(Canvas, ScalesTheReferenceSpaceToTheScreen) {
  TestWorld tw;
  auto* canvas = GameObject::CreateUI("Canvas")->AddComponent<engine::Canvas>();
  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;
  } cases[] = {
      {{1080, 2160}, 0.5f, 1},      {{540, 1080}, 0.5f, 0.5f}, {{1080, 1080}, 0, 1},
      {{1080, 1080}, 1, 0.5f},      {{1080, 1080}, 0.5f, std::sqrt(0.5f)},
      {{2160, 2160}, 0.5f, std::sqrt(2.0f)},
  };
  // The expected values assume a reference size of 1080 by 2160. A 1080 by 1080 screen has a width
  // ratio of 1 and a height ratio of 0.5. Match 0 takes the first and match 1 the second, while
  // 0.5 gives their geometric mean, sqrt(1 * 0.5), rather than 0.75.
  for (const auto& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " " << c.match;
  }
}

TEST(RectLayout, PlacesByAnchorsPivotPositionAndSize) {
  TestWorld tw;
  auto* rt = GameObject::CreateUI("r")->rectTransform();
  const engine::UiRect parent{{0, 0}, {1000, 2000}};
  struct Case {
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 min, max;  // in the parent's space
  } cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 975}, {550, 1025}},
      {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1920}, {120, 1970}},          // top-left corner
      {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {790, 10}, {990, 110}},           // bottom-right
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {980, 1980}},        // stretched, inset
      {{0.1f, 0}, {0.9f, 0}, {0.5f, 0}, {0, 80}, {0, 40}, {100, 80}, {900, 120}},       // a bar along the bottom
  };
  // The size is the anchor span times the parent size plus the size delta, and the pivot sits at
  // the anchor point plus the position. For the top-left row the pivot is at (0 + 20, 2000 - 30) =
  // (20, 1970), so a 100 by 50 box reaches down to 1920. For the inset row the width is 1000 - 40
  // = 960, from 20 to 980.
  for (const auto& c : cases) {
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    const auto p = engine::RectLayout::Place(*rt, parent);
    const glm::mat3 m = engine::RectLayout::LocalMatrix(*rt, p);
    // Place returns the rectangle in the element's own space, so its corners go through the local
    // matrix before they are compared in the parent's space.
    const glm::vec2 lo = engine::Apply(m, p.local.min), hi = engine::Apply(m, p.local.max);
    EXPECT_NEAR(lo.x, c.min.x, 1e-3f);
    EXPECT_NEAR(lo.y, c.min.y, 1e-3f);
    EXPECT_NEAR(hi.x, c.max.x, 1e-3f);
    EXPECT_NEAR(hi.y, c.max.y, 1e-3f);
  }
}

TEST(CanvasRenderer, LaysOutInReferenceUnitsScaledToTheWindowWithParentScaleAndRotation) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world(), {540, 1080});
  auto* root = GameObject::CreateUI("Canvas");
  root->AddComponent<engine::Canvas>();
  // A 400×200 panel at the centre, scaled 2× about its centre; a child in its top-right corner.
  auto* panel = AddImage("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  panel->gameObject()->transform()->localScale = {2, 2, 1};
  // Only the image component is switched off. The object still takes part in layout and passes its
  // scale on, so the six vertices counted below are the badge's alone.
  panel->SetEnabled(false);
  AddImage("badge", panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  tw.Step();
  const auto& frame = renderer.frame();
  ASSERT_EQ(frame.uiVertices.size(), 6u);
  // Centre 270,540 (pixels); the corner is 200,100 reference units = 100,50 px away, doubled.
  EXPECT_NEAR(Max(frame).x, 270 + 200, 1e-3f);
  EXPECT_NEAR(Max(frame).y, 540 + 100, 1e-3f);
  // The badge's 50 units become 25 px at half scale and 50 px after the panel's doubling.
  EXPECT_NEAR(Min(frame).x, 270 + 200 - 50, 1e-3f);

  std::array<glm::vec2, 4> corners;
  ASSERT_TRUE(engine::RectLayout::ScreenCorners(panel->gameObject()->GetChild(0), {540, 1080}, corners));
  // Index 2 is the upper right corner and index 0 the lower left, whose y is 640 - 50 = 590.
  EXPECT_NEAR(corners[2].x, 470, 1e-3f);
  EXPECT_NEAR(corners[0].y, 590, 1e-3f);

  // A quarter turn about the panel's centre moves the corner to the top-left.
  panel->gameObject()->transform()->SetLocalEulerAngles({0, 0, 90});
  // Turned counter-clockwise, the corner's offset (200, 100) from the centre becomes (-100, 200),
  // which gives the two limits checked below.
  tw.Step();
  EXPECT_NEAR(renderer.frame().uiVertices.size(), 6u, 0);
  EXPECT_NEAR(Min(renderer.frame()).x, 270 - 100, 1e-2f);
  EXPECT_NEAR(Max(renderer.frame()).y, 540 + 200, 1e-2f);
}

TEST(CanvasRenderer, MultipliesCanvasGroupAlphaDownTheTree) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world());
  auto* root = GameObject::CreateUI("Canvas");
  root->AddComponent<engine::Canvas>();
  auto* outer = GameObject::CreateUI("outer", root);
  outer->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  auto* inner = GameObject::CreateUI("inner", outer);
  auto* innerGroup = inner->AddComponent<engine::CanvasGroup>();
  innerGroup->alpha = 0.5f;
  auto* image = inner->AddComponent<engine::Image>();
  image->color = {1, 0, 0, 0.8f};
  auto* sibling = AddImage("sibling", outer, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  tw.Step();
  const auto& frame = renderer.frame();
  ASSERT_EQ(frame.uiVertices.size(), 12u);
  // Both groups apply to this image: 0.5 * 0.5 * 0.8 = 0.2. The sibling has only the outer 0.5 on
  // its opaque colour.
  EXPECT_NEAR(frame.uiVertices[0].color.a, 0.8f * 0.25f, 1e-6f);
  EXPECT_NEAR(frame.uiVertices[6].color.a, 0.5f, 1e-6f) << "the sibling sits under the outer group only";
  EXPECT_EQ(frame.uiBatches.size(), 1u) << "plain images share the UI atlas";

  innerGroup->alpha = 0;
  // The sibling is not under the inner group and would still be drawn, so it is switched off to
  // leave nothing visible.
  sibling->gameObject()->SetActive(false);
  tw.Step();
  EXPECT_TRUE(renderer.frame().uiVertices.empty()) << "an invisible group draws nothing";
  EXPECT_EQ(renderer.lastCounts().drawCalls, 0);
}

TEST(CanvasRenderer, FilledImagesCoverTheirFillAmount) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world(), {1080, 2160});
  auto* root = GameObject::CreateUI("Canvas");
  root->AddComponent<engine::Canvas>();
  // On a 1080 by 2160 screen the canvas scale is 1, so the bar covers exactly x 100 to 500 and y
  // 100 to 300 in pixels.
  auto* image = AddImage("bar", root, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200});
  image->type = engine::ImageType::Filled;
  struct Case {
    engine::FillMethod method;
    int origin;
    bool clockwise;
    float fill;
  } cases[] = {
      {engine::FillMethod::Horizontal, 0, true, 0.25f}, {engine::FillMethod::Horizontal, 1, true, 0.6f},
      {engine::FillMethod::Vertical, 0, true, 0.5f},    {engine::FillMethod::Radial360, 0, true, 0.25f},
      {engine::FillMethod::Radial360, 2, false, 0.7f},  {engine::FillMethod::Radial90, 0, true, 0.5f},
      {engine::FillMethod::Radial180, 3, false, 0.3f},  {engine::FillMethod::Radial360, 1, true, 1.0f},
      {engine::FillMethod::Horizontal, 0, true, 0.0f},
  };
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.fill);
    tw.Step();
    const float area = Area(renderer.frame());
    // A fill of 0.25 should cover 20000 of the 80000 square pixels.
    const float expected = 400 * 200 * c.fill;
    // A radial sweep over a rectangle covers its fill fraction of the area only at symmetric
    // stops; check those exactly and the rest for staying inside the rectangle.
    const bool exact = c.method == engine::FillMethod::Horizontal || c.method == engine::FillMethod::Vertical ||
                       c.fill == 0.25f || c.fill == 0.5f || c.fill == 1.0f || c.fill == 0;
    if (exact)
      EXPECT_NEAR(area, expected, 1) << static_cast<int>(c.method) << " origin " << c.origin << " fill " << c.fill;
    else
      EXPECT_GT(area, 0);
    // A fill of 0 draws no vertices, and Min and Max would then return their starting values.
    if (!renderer.frame().uiVertices.empty()) {
      EXPECT_GE(Min(renderer.frame()).x, 100 - 1e-3f);
      EXPECT_LE(Max(renderer.frame()).x, 500 + 1e-3f);
      EXPECT_LE(Max(renderer.frame()).y, 300 + 1e-3f);
    }
  }
  // Horizontal from the right keeps the right edge.
  image->fillMethod = engine::FillMethod::Horizontal;
  // For a horizontal fill, origin 1 is the right edge, so half the bar runs from 300 to 500.
  image->fillOrigin = 1;
  image->SetFillAmount(0.5f);
  tw.Step();
  EXPECT_NEAR(Min(renderer.frame()).x, 300, 1e-3f);
  EXPECT_NEAR(Max(renderer.frame()).x, 500, 1e-3f);
}

TEST(CanvasRenderer, DrawsInHierarchyOrderAndCanvasesBySortingOrder) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world(), {1080, 2160});
  auto* top = GameObject::CreateUI("Top");
  top->AddComponent<engine::Canvas>()->sortingOrder = 10;
  auto* bottom = GameObject::CreateUI("Bottom");
  // This canvas is created second but has the lower order, so sorting by creation alone would fail
  // the checks below.
  bottom->AddComponent<engine::Canvas>()->sortingOrder = -1;
  AddImage("a", top, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})->color = {1, 0, 0, 1};
  AddImage("b", top, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})->color = {0, 1, 0, 1};
  AddImage("under", bottom, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})->color = {0, 0, 1, 1};
  tw.Step();
  const auto& v = renderer.frame().uiVertices;
  ASSERT_EQ(v.size(), 18u);
  // The blue image of the lower canvas comes first, then the two images of the upper canvas in the
  // order they were added.
  EXPECT_EQ(v[0].color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(v[6].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(v[12].color, glm::vec4(0, 1, 0, 1));
}

TEST(CanvasRenderer, DrawsParticlesUnderACanvasInItsSpaceAndOrderInTheImagesBatch) {
  TestWorld tw;
  auto& renderer = HeadlessRenderer(tw.world(), {540, 1080});
  auto* root = GameObject::CreateUI("Canvas");
  root->AddComponent<engine::Canvas>();
  AddImage("under", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100})->color = {0, 0, 1, 1};
  // An emitter 200 reference units right of the centre, shooting straight up the screen.
  auto* emitter = AddImage("emitter", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {10, 10});
  // The emitter serves only as a placed transform. Its own image would add six vertices and upset
  // the counts.
  emitter->SetEnabled(false);
  auto* ps = emitter->gameObject()->AddComponent<engine::ParticleSystem>();
  ps->main.startColor = {1, 0, 0, 1};
  ps->main.startSize = 40;
  ps->main.startSpeed = 300;
  ps->main.startLifetime = 2;
  // With no spread, the three particles travel together, so their combined bounds are those of a
  // single particle.
  ps->shape.angle = 0;
  // Automatic emission is off, so the only particles are the three from Emit.
  ps->emission.enabled = false;
  AddImage("over", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})->color = {0, 1, 0, 1};
  // No simulated time passes here, so particles emitted afterwards have aged by exactly the 0.25 s
  // of the next step.
  tw.Step(0);
  ps->Emit(3);
  tw.Step(0.25);  // moved 75 units up

  const auto& frame = renderer.frame();
  const auto& v = frame.uiVertices;
  // Six vertices for the image below, 18 for three particles and six for the image above.
  ASSERT_EQ(v.size(), 6u + 3 * 6 + 6);
  EXPECT_EQ(v[0].color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(v.back().color, glm::vec4(0, 1, 0, 1));
  // These are copies, so they can still be used at the end of the test, after later steps have
  // produced new frames.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (size_t i = 6; i < 24; ++i) {
    EXPECT_EQ(v[i].color, glm::vec4(1, 0, 0, 1));
    lo = glm::min(lo, v[i].position), hi = glm::max(hi, v[i].position);
  }
  // Half scale: the centre 270+100, 540+37.5 px; 40 units are 20 px across.
  EXPECT_NEAR((lo.x + hi.x) / 2, 370, 0.5f);
  EXPECT_NEAR((lo.y + hi.y) / 2, 540 + 37.5f, 0.5f);
  EXPECT_NEAR(hi.x - lo.x, 20, 0.5f);
  EXPECT_EQ(frame.uiBatches.size(), 1u) << "the soft disc is in the atlas, so one draw call";

  // Glowing particles need their own blending, so a batch of their own between the images.
  ps->renderer.blend = engine::ParticleBlend::Additive;
  tw.Step(0);
  ASSERT_EQ(renderer.frame().uiBatches.size(), 3u);
  EXPECT_EQ(renderer.frame().uiBatches[1].blend, engine::BlendMode::Additive);
  EXPECT_EQ(renderer.frame().uiBatches[1].vertexCount, 18u);

  // An inactive branch neither moves nor draws.
  emitter->gameObject()->SetActive(false);
  tw.Step(0.25);
  // Only the two plain images are left, six vertices each.
  EXPECT_EQ(renderer.frame().uiVertices.size(), 12u);
  emitter->gameObject()->SetActive(true);
  tw.Step(0);
  // Vertex 6 is a bottom corner of the first particle. Had time run on while the branch was
  // inactive, it would be another 37.5 px higher, far outside the tolerance.
  EXPECT_NEAR(renderer.frame().uiVertices[6].position.y, lo.y, 0.5f);
}

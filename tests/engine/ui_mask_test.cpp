// Clipping masks: what a masked subtree draws and where it takes pointer hits stays inside the
// mask's rectangle, through nesting, rotation of the content and a scroll of its content.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_simulator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_clip.h"
#include "tests/engine/render_scene.h"
#include "tests/support/ui_scene.h"

using namespace tt::test;
using engine::GameObject;

namespace {

// Sums half the absolute cross product of two edges for each group of three vertices from first
// on. Taking the absolute value makes winding irrelevant, and overlapping triangles count twice,
// so a test must keep other drawing out of the frame to read one shape's area.
float Area(const engine::RenderFrame& frame, size_t first = 0) {
  float area = 0;
  for (size_t i = first; i + 2 < frame.uiVertices.size(); i += 3) {
    const glm::vec2 a = frame.uiVertices[i].position, b = frame.uiVertices[i + 1].position,
                    c = frame.uiVertices[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

}  // namespace

TEST(RectMask, ClipsDrawingOfDescendantsToItsRectangle) {
  UiScene s({1080, 2160});
  auto& renderer = HeadlessRenderer(s.tw.world(), {1080, 2160});
  // A 400 x 400 window at (100..500, 100..500); its content is a 400 x 1000 column half outside.
  GameObject* mask = s.Box("mask", nullptr, {300, 300}, {400, 400}, false);
  mask->AddComponent<engine::RectMask>();
  // Child centres count from the parent's lower left corner, here (100, 100), so this centre lands
  // at (300, 700) and the column spans y 200..1200.
  GameObject* row = s.Box("row", mask, {200, 600}, {400, 1000});
  row->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
  GameObject* outside = s.Box("outside", mask, {200, 1200}, {100, 100});
  s.tw.Step();
  const auto& frame = renderer.frame();
  EXPECT_NEAR(Area(frame), 400 * 300, 1) << "the column shows only from y 200 (its bottom) to 500";
  // The area alone would also match a piece of the right size in the wrong place, so the left and
  // top edges are checked too.
  for (const auto& v : frame.uiVertices) {
    EXPECT_GE(v.position.x, 100 - 1e-3f);
    EXPECT_LE(v.position.y, 500 + 1e-3f);
  }
  EXPECT_TRUE(outside->activeInHierarchy()) << "wholly outside: drawn as nothing, still there";

  // Nested masks intersect; a turned child is cut along the window too.
  GameObject* inner = s.Box("inner", mask, {100, 300}, {100, 100}, false);
  inner->AddComponent<engine::RectMask>();
  // The inner window covers (150..250, 350..450) and this square is centred at (250, 400). Turned
  // by 45 degrees it reaches about 212 along each axis, and the window's farthest corner is only
  // 100 + 50 = 150 away by that measure, so the window is filled.
  GameObject* turned = s.Box("turned", inner, {100, 50}, {300, 300});
  turned->rectTransform()->localRotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  // The column would add its own 400 x 300 to the total.
  row->SetActive(false);
  s.tw.Step();
  EXPECT_NEAR(Area(renderer.frame()), 100 * 100, 1) << "the inner window is filled by the turned square";
}

TEST(RectMask, DescendantsTakeNoHitsOutsideIt) {
  UiScene s({1080, 2160});
  GameObject* mask = s.Box("mask", nullptr, {300, 300}, {400, 400});
  mask->AddComponent<engine::RectMask>();
  // Screen y 400..800 while the window ends at 500.
  GameObject* hanging = s.Box("hanging", mask, {200, 500}, {200, 400});
  int clicks = 0;
  hanging->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  s.tw.Step();
  auto* events = engine::EventSystem::Current();
  EXPECT_EQ(events->Raycast({300, 450}), hanging) << "the part inside the window";
  EXPECT_EQ(events->Raycast({300, 650}), nullptr) << "the part hidden above the window";
  // The same two points again as full taps; the second shows that the listener works, so the zero
  // here means something.
  s.Tap({300, 650});
  EXPECT_EQ(clicks, 0);
  s.Tap({300, 450});
  EXPECT_EQ(clicks, 1);
}

TEST(UiClip, TriangleCutsInterpolateAndDropWhatIsOutside) {
  const engine::UiRect clip{{0, 0}, {10, 10}};
  const engine::UiVertex inside[3] = {{{1, 1}, {0, 0}, {1, 0, 0, 1}}, {{9, 1}, {1, 0}, {1, 0, 0, 1}},
                                      {{1, 9}, {0, 1}, {1, 0, 0, 1}}};
  // Each side of the clip rectangle can add a corner, so the result may need more room than the
  // three that went in.
  engine::UiVertex out[engine::kMaxClippedCorners];
  EXPECT_EQ(engine::ClipTriangle(inside, clip, out), 3);
  const engine::UiVertex away[3] = {{{20, 20}, {}, {}}, {{30, 20}, {}, {}}, {{20, 30}, {}, {}}};
  EXPECT_EQ(engine::ClipTriangle(away, clip, out), 0);
  // A triangle over the right edge: cut at x = 10 with the texture coordinate halfway.
  const engine::UiVertex across[3] = {{{0, 0}, {0, 0}, {0, 0, 0, 1}}, {{20, 0}, {1, 0}, {1, 1, 1, 1}},
                                      {{0, 5}, {0, 1}, {0, 0, 0, 1}}};
  const int n = engine::ClipTriangle(across, clip, out);
  // The cut leaves (0, 0), (10, 0), (10, 2.5) and (0, 5).
  ASSERT_EQ(n, 4);
  bool cutAtEdge = false;
  for (int i = 0; i < n; ++i) {
    EXPECT_LE(out[i].position.x, 10 + 1e-4f);
    // Looks for the corner at (10, 0) by position, so the test does not depend on the output
    // order.
    if (std::abs(out[i].position.x - 10) < 1e-4f && std::abs(out[i].position.y) < 1e-4f) {
      cutAtEdge = true;
      EXPECT_NEAR(out[i].uv.x, 0.5f, 1e-5f);
      EXPECT_NEAR(out[i].color.r, 0.5f, 1e-5f);
    }
  }
  // Without this, the interpolation checks would pass unrun if no corner matched.
  EXPECT_TRUE(cutAtEdge);
}

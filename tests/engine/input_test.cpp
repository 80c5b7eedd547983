/*
 * Checks how queued pointer, touch and key events become the per-frame state that Input reports.
 * Events go into an InputSimulator installed in a test world, and nothing shows until the next
 * Step turns them into that frame's state. Touch tests mostly run a script through PlayFrames,
 * which compares a text form of the touches after each frame, while the mouse, timing and screen
 * tests read Input directly. A recurring rule is that a press and its release are each visible for
 * a frame, even if both were queued together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_simulator.h"
#include "engine/input/input_system.h"
#include "tests/support/test_world.h"

using engine::Input;
using engine::InputSimulator;
using engine::TouchPhase;
using glm::vec2;

namespace {

// "id:phase@x,y" for every touch of this frame, in order.
std::string Touches() {
  // Indexed by the numeric value of TouchPhase, so the names must keep the order of that enum.
  static const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::string out;
  for (const auto& t : Input::touches()) {
    if (!out.empty()) out += " ";
    // Positions are cut to whole numbers for the text; the scripts use whole coordinates, so
    // nothing is lost.
    out += std::to_string(t.fingerId) + ":" + kNames[static_cast<int>(t.phase)] + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
  }
  return out;
}

struct Step {
  // May be empty (nullptr) for a frame without new input; PlayFrames then just steps.
  std::function<void(InputSimulator&)> input;  // queued before the frame
  std::string touches;                         // what the frame shows
};

// Plays a script in a fresh world: queue the input, run one frame, compare. A mismatch names its
// frame and the script goes on, so later frames are still checked.
void PlayFrames(const std::vector<Step>& steps) {
  tt::test::TestWorld tw;
  InputSimulator& sim = InputSimulator::Install(tw.world());
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].input) steps[i].input(sim);
    tw.Step();
    EXPECT_EQ(Touches(), steps[i].touches) << "frame " << i;
  }
}

}  // namespace

TEST(Input, TouchPhasesAcrossFrames) {
  // In the fourth frame the drag and the lift arrive together, and the touch ends at the dragged
  // position, 160,220, without a separate Moved frame.
  PlayFrames({
      {[](auto& s) { s.FingerDown(3, {100, 200}); }, "3:Began@100,200"},
      {[](auto& s) { s.DragTo(3, {150, 210}); }, "3:Moved@150,210"},
      {nullptr, "3:Stationary@150,210"},
      {[](auto& s) { s.DragTo(3, {160, 220}); s.FingerUp(3); }, "3:Ended@160,220"},
      {nullptr, ""},
  });
}

// In the tap, the drag is folded into Began, which already shows 12,10, and the lift waits for the
// next frame. In the second case Ended keeps the old position 50,50, and the new press at 70,70
// waits a frame so that the two touches don't merge.
TEST(Input, EveryPhaseIsSeenForAFrameEvenWhenEventsArriveTogether) {
  // A tap inside one frame, and a lift and new press of the same finger inside one frame.
  PlayFrames({
      {[](auto& s) { s.FingerDown(0, {10, 10}); s.DragTo(0, {12, 10}); s.FingerUp(0); }, "0:Began@12,10"},
      {nullptr, "0:Ended@12,10"},
      {[](auto& s) { s.FingerDown(0, {50, 50}); }, "0:Began@50,50"},
      {[](auto& s) { s.FingerUp(0); s.FingerDown(0, {70, 70}); }, "0:Ended@50,50"},
      {nullptr, "0:Began@70,70"},
      {[](auto& s) { s.FingerCancel(0); }, "0:Canceled@70,70"},
      {nullptr, ""},
  });
}

// Finger 1 stays ahead of finger 0 because it landed first; the list isn't sorted by finger id.
TEST(Input, SeveralFingersInOrderOfArrival) {
  PlayFrames({
      {[](auto& s) { s.FingerDown(1, {100, 100}); }, "1:Began@100,100"},
      {[](auto& s) { s.FingerDown(0, {300, 100}); s.DragTo(1, {110, 100}); }, "1:Moved@110,100 0:Began@300,100"},
      {[](auto& s) { s.DragTo(0, {280, 90}); }, "1:Stationary@110,100 0:Moved@280,90"},
      {[](auto& s) { s.FingerUp(1); }, "1:Ended@110,100 0:Stationary@280,90"},
      {[](auto& s) { s.DragTo(1, {0, 0}); }, "0:Stationary@280,90"},  // a lifted finger's move is dropped
  });
}

TEST(Input, TouchDeltaAndTimestamps) {
  tt::test::TestWorld tw;
  InputSimulator& sim = InputSimulator::Install(tw.world());
  tw.Step();
  // At gives the event a time of its own, and the touch must report that time rather than the time
  // of the frame.
  sim.At(0.0201234).FingerDown(0, {10, 10});
  tw.Step();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, vec2(0, 0));
  EXPECT_DOUBLE_EQ(Input::GetTouch(0).timestamp, 0.0201234);
  // Read before Step moves the clock on: an event queued without At is stamped with the realtime
  // at which it was queued.
  const double queuedAt = tw.world().clock().realtime;
  sim.DragTo(0, {15, 12});
  sim.DragTo(0, {25, 8});
  tw.Step();
  // The delta covers the whole frame: from 10,10 to 25,8 is 15,-2. The last drag alone would give
  // 10,-4.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, vec2(15, -2));
  EXPECT_DOUBLE_EQ(Input::GetTouch(0).timestamp, queuedAt);
  tw.Step();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, vec2(0, 0));
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Stationary);  // out of range: an idle touch
}

TEST(Input, MouseButtonsPositionAndClicksWithinAFrame) {
  tt::test::TestWorld tw;
  InputSimulator& sim = InputSimulator::Install(tw.world());
  struct Frame {
    std::function<void()> input;
    // The button state expected after the frame; down and up mark the frame of the change, held
    // the state between them.
    bool held, down, up;
    vec2 position;
  };
  // The click inside one frame reads as held and down, and its up follows in the next frame,
  // although no input is queued there. The last row shows that a release with no press before it
  // raises no up.
  const std::vector<Frame> frames = {
      {[&] { sim.MouseMove({40, 60}); }, false, false, false, {40, 60}},
      {[&] { sim.MouseDown(); }, true, true, false, {40, 60}},
      {[&] { sim.MouseMove({80, 65}); }, true, false, false, {80, 65}},
      {[&] { sim.MouseUp(); }, false, false, true, {80, 65}},
      {[&] { sim.MouseDown(); sim.MouseUp(); }, true, true, false, {80, 65}},  // a click inside one frame
      {nullptr, false, false, true, {80, 65}},
      {[&] { sim.MouseUp(); }, false, false, false, {80, 65}},  // a release without a press
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    if (frames[i].input) frames[i].input();
    tw.Step();
    EXPECT_EQ(Input::GetMouseButton(0), frames[i].held);
    EXPECT_EQ(Input::GetMouseButtonDown(0), frames[i].down);
    EXPECT_EQ(Input::GetMouseButtonUp(0), frames[i].up);
    EXPECT_EQ(Input::mousePosition(), frames[i].position);
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);  // the mouse makes no touches
  }
}

TEST(Input, BackKeyForOneFrameAndScreenGeometry) {
  tt::test::TestWorld tw;
  InputSimulator& sim = InputSimulator::Install(tw.world());
  // The size a test world starts with, before SetScreen changes it.
  EXPECT_EQ(engine::Screen::width(), 540);
  EXPECT_EQ(engine::Screen::height(), 1080);
  sim.PressBack();
  sim.SetScreen({1080, 2340}, {0, 96, 1080, 2150});
  EXPECT_FALSE(Input::backKeyDown());  // not before the next input step
  tw.Step();
  EXPECT_TRUE(Input::backKeyDown());
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::Screen::height(), 2340);
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 96, 1080, 2150}));
  // The key press lasts for a single frame and needs no release event to clear it.
  tw.Step();
  EXPECT_FALSE(Input::backKeyDown());
}

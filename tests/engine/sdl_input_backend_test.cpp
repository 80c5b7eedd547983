/*
 * Feeds hand-built SDL events to the input backend and checks what game code then reads from Input
 * and Screen. A fixture installs the backend in a test world and supplies the window geometry, so
 * no real window is involved. Events go straight to the backend, and the tests read their effect
 * after the next world step, which stands for one frame. Fixture state carries over from step to
 * step, so the order of the rows in the tables matters.
 */
#include "engine/input/sdl_input_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "tests/support/test_world.h"

using engine::Input;
using engine::KeyCode;
using engine::SdlInputBackend;
using engine::TouchPhase;
using glm::vec2;

namespace {

// A high-DPI window: 540x1080 in window coordinates, 1080x2160 pixels.
struct Fixture {
  tt::test::TestWorld tw;
  // Window size first, then pixel size. The factor of two between them makes a missing scale
  // visible in every expected position.
  SdlInputBackend::Geometry geometry{{540, 1080}, {1080, 2160}};
  // Not owned: the input system holds the backend once the constructor has handed it over.
  SdlInputBackend* backend = nullptr;

  Fixture() {
    // The callback captures the fixture rather than a copy of the geometry, so a test that assigns
    // a new geometry changes what the backend gets from its next call.
    auto b = std::make_unique<SdlInputBackend>(tw.world().clock(), [this] { return geometry; });
    // Taken before the move, which leaves the unique_ptr null.
    backend = b.get();
    tw.world().Service<engine::InputSystem>().UseBackend(std::move(b));
  }
  void Send(const SDL_Event& e) { backend->HandleEvent(e); }
  void Step() { tw.Step(); }
};

// Motion and button events are different members of the SDL_Event union, so the coordinates must
// go into the one the type selects; for motion the button argument is unused. Coordinates are
// window units from the top left.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as window
// units. The default touch id differs from SDL_MOUSE_TOUCHID, so the finger counts as a real one.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

// Lists the touches in the order Input gives them, so a comparison also fixes that order; no
// touches give an empty string. The names are indexed by the phase's integer value and must keep
// the enum's order. Positions are cut to whole pixels.
std::string Touches() {
  static const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::string out;
  for (const auto& t : Input::touches()) {
    if (!out.empty()) out += " ";
    out += std::to_string(t.fingerId) + ":" + kNames[static_cast<int>(t.phase)] + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
  }
  return out;
}

}  // namespace

TEST(SdlInputBackend, PositionsArePixelsFromTheBottomLeftOnAHighDpiWindow) {
  Fixture f;
  f.Step();
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::Screen::height(), 2160);
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 1080, 2160}));

  f.Send(Mouse(SDL_MOUSEMOTION, 100, 200));
  f.Send(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.1f));
  f.Step();
  // Window 100,200 doubles to 200,400, and 2160 - 400 = 1760. The finger's fractions apply to
  // pixels directly: 0.25 * 1080 = 270 and 2160 - 0.1 * 2160 = 1944.
  EXPECT_EQ(Input::mousePosition(), vec2(200, 1760));
  EXPECT_EQ(Touches(), "0:Began@270,1944");

  // The corners: top-left of the window is the top of the screen, bottom-right its right edge.
  f.Send(Mouse(SDL_MOUSEMOTION, 0, 0));
  f.Send(Finger(SDL_FINGERMOTION, 1, 1.0f, 1.0f));
  f.Step();
  EXPECT_EQ(Input::mousePosition(), vec2(0, 2160));
  EXPECT_EQ(Touches(), "0:Moved@1080,0");

  // A resize is read from the window and changes the mapping of what follows.
  f.geometry = {{300, 600}, {300, 600}};
  f.Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
  // Sent after the resize in the same frame, it must already use the new size: 600 - 100 = 500.
  // The old mapping would give 60,1960.
  f.Send(Mouse(SDL_MOUSEMOTION, 30, 100));
  f.Step();
  EXPECT_EQ(engine::Screen::width(), 300);
  EXPECT_EQ(engine::Screen::height(), 600);
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 300, 600}));
  EXPECT_EQ(Input::mousePosition(), vec2(30, 500));

  // A page's safe area comes with the geometry, and with each change of it.
  f.geometry.safe = {0, 20, 300, 550};
  // The size is unchanged here, so the event has only the safe area to bring.
  f.Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
  f.Step();
  EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 20, 300, 550}));
}

TEST(SdlInputBackend, FingersGetSmallReusedIdsAndEveryPhase) {
  Fixture f;
  struct Step {
    std::vector<SDL_Event> events;
    std::string touches;
  };
  const SDL_FingerID a = 0x7fff0001, b = 0x7fff0002, c = 0x7fff0003;
  // Each row is one frame. After a finger lifts, its id 0 is reused, yet the new touch is listed
  // behind finger 1: the order is by arrival, not by id. The lift of b in the last row comes after
  // its cancel and must not report a second end.
  const std::vector<Step> steps = {
      {{Finger(SDL_FINGERDOWN, a, 0.5f, 0.5f)}, "0:Began@540,1080"},
      {{Finger(SDL_FINGERMOTION, a, 0.6f, 0.5f), Finger(SDL_FINGERDOWN, b, 0.1f, 0.9f)},
       "0:Moved@648,1080 1:Began@108,216"},
      {{}, "0:Stationary@648,1080 1:Stationary@108,216"},
      {{Finger(SDL_FINGERUP, a, 0.6f, 0.4f)}, "0:Ended@648,1296 1:Stationary@108,216"},
      // The freed id goes to the next finger; a finger never seen going down is ignored.
      {{Finger(SDL_FINGERDOWN, c, 0.0f, 0.0f), Finger(SDL_FINGERMOTION, 99, 0.3f, 0.3f)},
       "1:Stationary@108,216 0:Began@0,2160"},
      // Losing focus cancels every finger where it last was.
      {{Window(SDL_WINDOWEVENT_FOCUS_LOST)}, "1:Canceled@108,216 0:Canceled@0,2160"},
      {{Finger(SDL_FINGERUP, b, 0.2f, 0.2f)}, ""},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    for (const SDL_Event& e : steps[i].events) f.Send(e);
    f.Step();
    EXPECT_EQ(Touches(), steps[i].touches) << "frame " << i;
  }
}

TEST(SdlInputBackend, MouseButtonsAndNoPressCountedTwice) {
  Fixture f;
  f.Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  f.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), vec2(20, 2120));
  f.Send(Mouse(SDL_MOUSEMOTION, 50, 20));
  f.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), vec2(100, 2120));
  f.Send(Mouse(SDL_MOUSEBUTTONUP, 50, 20));
  f.Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 20, SDL_BUTTON_RIGHT));
  f.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));

  // What SDL makes up from the other kind (a mouse from a finger, a finger from the mouse) is
  // dropped, so a touch is one touch and a click one click.
  f.Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  // Were this motion accepted, the position would become 600,1560 instead of staying at 100,2120.
  f.Send(Mouse(SDL_MOUSEMOTION, 300, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  f.Send(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  f.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), vec2(100, 2120));
  EXPECT_EQ(Touches(), "");
}

TEST(SdlInputBackend, EscapeAndAndroidBackAreTheBackKeyOncePerPress) {
  Fixture f;
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    bool back;
  };
  // The rows share one fixture: escape stays held from the first row until its release in the
  // third. Android back is not released, so the empty row after it shows that holding the key does
  // not report it again.
  const std::vector<Case> cases = {
      {"escape", {Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, true},
      {"held escape repeats", {Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true)}, false},
      {"escape released", {Key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, false},
      {"android back", {Key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK)}, true},
      {"nothing", {}, false},
      {"another key", {Key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q)}, false},
  };
  for (const Case& c : cases) {
    for (const SDL_Event& e : c.events) f.Send(e);
    f.Step();
    EXPECT_EQ(Input::backKeyDown(), c.back) << c.name;
  }
}

TEST(SdlInputBackend, ArrowsAndADSteerTheHorizontalAxis) {
  Fixture f;
  auto down = [](SDL_Scancode s) { return Key(SDL_KEYDOWN, SDL_GetKeyFromScancode(s), s); };
  auto up = [](SDL_Scancode s) { return Key(SDL_KEYUP, SDL_GetKeyFromScancode(s), s); };
  struct Step {
    std::vector<SDL_Event> events;
    float axis;
  };
  const std::vector<Step> steps = {
      {{down(SDL_SCANCODE_RIGHT)}, 1},
      {{Key(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT, true)}, 1},  // auto-repeat changes nothing
      {{down(SDL_SCANCODE_LEFT)}, 0},                                 // both ways: no way
      {{up(SDL_SCANCODE_RIGHT)}, -1},
      {{up(SDL_SCANCODE_LEFT)}, 0},
      {{down(SDL_SCANCODE_D)}, 1},
      {{up(SDL_SCANCODE_D), down(SDL_SCANCODE_A)}, -1},
      {{down(SDL_SCANCODE_LEFT), up(SDL_SCANCODE_A)}, -1},  // two left keys: still left
      {{up(SDL_SCANCODE_LEFT)}, 0},
      // A tap shorter than a frame still steers for one frame.
      {{down(SDL_SCANCODE_D), up(SDL_SCANCODE_D)}, 1},
      {{}, 0},
      {{down(SDL_SCANCODE_W)}, 0},
  };
  // Keys stay held across rows until their up event, which is how two left keys can overlap.
  for (size_t i = 0; i < steps.size(); ++i) {
    for (const SDL_Event& e : steps[i].events) f.Send(e);
    f.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), steps[i].axis) << "frame " << i;
  }
  f.Send(down(SDL_SCANCODE_RIGHT));
  f.Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
  EXPECT_FALSE(Input::GetKey(KeyCode::D));
  // W is still down from the last row, and the vertical axis reads zero all the same.
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST(SdlInputBackend, TimestampsAreOnTheWorldsRealClockAndKeepSdlsEventTimes) {
  Fixture f;
  f.tw.Steps(30);  // the world's real clock stands at 0.5 s
  // SDL queued the first event 40 ms before it was handled, the second as it was handled.
  SDL_Event early = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  const Uint32 now = SDL_GetTicks();
  // Ticks are unsigned, so subtracting 40 from a smaller count would wrap to a huge time; the 40
  // ms check below is skipped in that case.
  early.common.timestamp = now >= 40 ? now - 40 : 0;
  SDL_Event late = Mouse(SDL_MOUSEMOTION, 1, 1);
  late.common.timestamp = now;
  f.Send(early);
  f.Send(late);
  f.Step();
  const double realtime = f.tw.world().clock().realtime;
  ASSERT_EQ(Input::touchCount(), 1);
  const double touchAt = Input::GetTouch(0).timestamp;
  EXPECT_LE(touchAt, realtime);
  if (now >= 40) {
    // The age counts back from the clock after the step, about 0.517 s, so the touch belongs near
    // 0.477 s. Counting from the 0.5 s before the step would give 0.46 s, a gap of 57 ms and
    // outside the tolerance.
    EXPECT_NEAR(realtime - touchAt, 0.040, 0.010);
  }
}

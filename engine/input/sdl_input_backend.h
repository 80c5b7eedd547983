#pragma once
// SdlInputBackend: the input backend of a window run, fed with the window's SDL events: mouse,
// fingers, the back key, the steering and menu keys, game controllers (buttons, the left stick,
// plugging in and out; someone else opens them) and the screen geometry, in pixels with the
// origin at the bottom-left.
//
// The mouse and the fingers each arrive once: SDL is told not to turn touches into mouse events
// nor mouse events into touches (the game reads both and would count one press twice), and any
// synthetic event that still comes through is dropped.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/time.h"
#include "engine/input/input_backend.h"

union SDL_Event;

namespace engine {

class Window;

class SdlInputBackend final : public InputBackend {
 public:
  struct Geometry {
    glm::ivec2 window{0};  // SDL's window coordinates (mouse events use them)
    glm::ivec2 pixels{0};  // drawable pixels: what positions and the screen size are given in
    Rect safe;             // the safe area in those pixels; empty: all of them
  };
  using GeometrySource = std::function<Geometry()>;

  // Fed through HandleEvent by the caller. clock: the world's, whose real-time base event
  // timestamps are given on.
  SdlInputBackend(const FrameClock& clock, GeometrySource geometry);
  // Listens to window's events until destroyed; the window must outlive the backend.
  SdlInputBackend(const FrameClock& clock, Window& window);
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  void HandleEvent(const SDL_Event& e);
  void Poll(std::vector<InputEvent>& out) override;

 private:
  struct Finger {
    int64_t touch = 0, finger = 0;  // SDL's ids
    int id = 0;                     // ours: the lowest free one, as on phones
    glm::vec2 position{0.0f};       // last seen, where a cancel leaves it
  };
  struct Pending {
    InputEvent event;
    double steady = 0;  // when it happened, on the steady clock
  };

  void Push(InputEventKind kind, int id, glm::vec2 position, uint32_t sdlTicks);
  void PushScreen(uint32_t sdlTicks);
  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromNormalized(float x, float y) const;
  int FingerDown(int64_t touch, int64_t finger, glm::vec2 position);
  Finger* FindFinger(int64_t touch, int64_t finger);
  void CancelFingers(uint32_t sdlTicks);
  void HandleController(const SDL_Event& e);

  struct Pad {
    int32_t id = 0;      // SDL's instance id
    uint32_t held = 0;   // PadButtons held, one bit each: released for it when it goes
  };

  const FrameClock& _clock;
  GeometrySource _geometrySource;
  Geometry _geometry;
  Window* _window = nullptr;
  int _listener = 0;
  std::vector<Finger> _fingers;
  std::vector<Pending> _pending;
  std::vector<Pad> _pads;
};

}  // namespace engine

#pragma once
// The page that hosts the web build: its frame clock, its event loop and its saved storage.
// Available in the web build only (engine/platform/web/ is compiled for the browser alone).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::web {

// Returns at the browser's next animation frame, letting the page run in between (input, sound,
// transfers, drawing). A hidden tab gets no animation frames, so the game pauses there.
void WaitForAnimationFrame();

// Returns after about ms milliseconds, letting the page run meanwhile.
void Yield(int ms);

// The persistent data folder lives in IndexedDB, synced from memory: this asks for a sync once
// the current write batch is done (coalesced: one sync runs at a time, another follows if needed).
void PersistSoon();

// Calls fn as soon as the page is hidden (another tab, the phone's home screen, the tab closing),
// even while the game waits for a frame: a hidden page gets no frames, and may never get one again.
void OnHidden(void (*fn)());

// The canvas's part inside the page's safe area (env(safe-area-inset-*): notches, rounded corners,
// a home bar), in the canvas's drawable pixels from its bottom left: x, y, width, height.
glm::ivec4 SafeArea(glm::ivec2 drawable);
// Whether the safe area's box in the page changed since the last call (the first call: false).
bool TakeSafeAreaChange();

// Tells the page the program ended with code (a page has no process to exit).
void ReportExit(int code);

}  // namespace engine::web

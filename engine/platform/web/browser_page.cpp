#include "engine/platform/web/browser_page.h"

#include <emscripten.h>

#include <cmath>

// The page's script (app/web/pre.js) defines ttPersist; a page without it keeps memory only.
EM_JS(void, tt_persist_soon, (), {
  if (Module.ttPersist) Module.ttPersist();
});

EM_JS(void, tt_report_exit, (int code), {
  if (Module.ttExit) Module.ttExit(code);
});

using Callback = void (*)();

// A listener of its own: emscripten's html5 callbacks keep one per event, and SDL has that one.
EM_JS(void, tt_on_hidden, (Callback fn), {
  document.addEventListener('visibilitychange', function() {
    if (document.hidden) dynCall('v', fn);
  });
});

EM_ASYNC_JS(void, tt_wait_for_animation_frame, (), {
  await new Promise(resolve => requestAnimationFrame(resolve));
});

// The page's load time up to the first frame the game drew.
EM_JS(void, tt_log_first_frame, (), {
  console.log('tempotrail: first frame at ' + Math.round(performance.now()) + ' ms');
});

// The page's #safe-area element is fixed to the viewport inset by env(safe-area-inset-*); its box
// meets the canvas's in the safe rectangle, given in CSS pixels from the canvas's top left.
EM_JS(void, tt_safe_rect, (float* out), {
  var canvas = Module.canvas, probe = document.getElementById('safe-area');
  var c = canvas.getBoundingClientRect();
  var s = probe ? probe.getBoundingClientRect() : c;
  var left = Math.max(c.left, s.left), top = Math.max(c.top, s.top);
  var right = Math.min(c.right, s.right), bottom = Math.min(c.bottom, s.bottom);
  HEAPF32[(out >> 2) + 0] = left - c.left;
  HEAPF32[(out >> 2) + 1] = top - c.top;
  HEAPF32[(out >> 2) + 2] = Math.max(0, right - left);
  HEAPF32[(out >> 2) + 3] = Math.max(0, bottom - top);
  HEAPF32[(out >> 2) + 4] = c.width;
  HEAPF32[(out >> 2) + 5] = c.height;
});

// The #safe-area element's box, compared with the last frame's: it moves with the viewport and
// with the insets alone. (A page this small lays itself out in no time.)
EM_JS(int, tt_take_safe_area_change, (), {
  var probe = document.getElementById('safe-area');
  if (!probe) return 0;
  var r = probe.getBoundingClientRect();
  var box = [r.left, r.top, r.width, r.height].join();
  var changed = Module.ttSafeAreaBox !== undefined && Module.ttSafeAreaBox !== box;
  Module.ttSafeAreaBox = box;
  return changed ? 1 : 0;
});

namespace engine::web {

bool TakeSafeAreaChange() { return tt_take_safe_area_change() != 0; }

glm::ivec4 SafeArea(glm::ivec2 drawable) {
  float r[6] = {};  // left, top, width, height, canvas width, canvas height (CSS pixels)
  tt_safe_rect(r);
  if (r[4] <= 0 || r[5] <= 0 || r[2] <= 0 || r[3] <= 0) return {0, 0, drawable.x, drawable.y};
  const float sx = static_cast<float>(drawable.x) / r[4], sy = static_cast<float>(drawable.y) / r[5];
  const int x = static_cast<int>(std::ceil(r[0] * sx)), top = static_cast<int>(std::ceil(r[1] * sy));
  const int width = static_cast<int>((r[0] + r[2]) * sx) - x, height = static_cast<int>((r[1] + r[3]) * sy) - top;
  return {x, drawable.y - top - height, width, height};
}

void WaitForAnimationFrame() {
  static bool first = true;
  if (first) tt_log_first_frame();
  first = false;
  tt_wait_for_animation_frame();
}

void Yield(int ms) { emscripten_sleep(ms > 0 ? ms : 0); }

void PersistSoon() { tt_persist_soon(); }

void OnHidden(void (*fn)()) { tt_on_hidden(fn); }

void ReportExit(int code) { tt_report_exit(code); }

}  // namespace engine::web

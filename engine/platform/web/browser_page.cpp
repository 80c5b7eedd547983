#include "engine/platform/web/browser_page.h"

#include <emscripten.h>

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

namespace engine::web {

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

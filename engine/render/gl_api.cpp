/*
 * Defines the GL function pointers, null at first, and fills them by expanding the header's
 * function table once per purpose.
 */
#include "engine/render/gl_api.h"

#include <SDL.h>

namespace engine::gl {

#define TT_GL_DEFINE(type, name) type name = nullptr;
TT_GL_FUNCTIONS(TT_GL_DEFINE)
#undef TT_GL_DEFINE

static bool g_loaded = false;

// Needs a current GL context. It stops at the first missing function, leaving the pointers before
// it set.
bool Load(std::string& error) {
#define TT_GL_LOAD(type, name)                                                    \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));               \
  if (!name) {                                                                    \
    error = "the OpenGL ES function gl" #name " is missing";                      \
    return false;                                                                 \
  }
  TT_GL_FUNCTIONS(TT_GL_LOAD)
#undef TT_GL_LOAD
  g_loaded = true;
  return true;
}

bool Loaded() { return g_loaded; }

}  // namespace engine::gl

/*
 * Gives each object a life token, marked dead before release so remaining handles notice.
 */
#include "engine/core/object.h"

namespace engine {

Object::Object() : _token(new LifeToken) {}

Object::~Object() {
  _token->alive = false;
  _token->Release();
}

}  // namespace engine

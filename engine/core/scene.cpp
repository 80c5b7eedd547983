/*
 * Defines the destructor here because destroying the roots needs GameObject's full type.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

Scene::~Scene() = default;

}  // namespace engine

#pragma once
// The "Loading Scene" (the start-up screen, the preferences component and the scene-independent
// singletons) and the "Main Scene" (the screen controller with the home screen at the bottom of
// its stack, the loading, gameplay, revive and end-game screens, and the menu backdrop).
#include <functional>

#include "engine/core/game_object.h"

namespace game {
class KivBaseUI;
}

namespace game::content {

// Builds the home screen under parent; the main scene puts it at the bottom of the stack.
using HomeScreenBuilder = std::function<KivBaseUI*(engine::GameObject* parent)>;
// The home screen the main scene uses (replaceable for tests).
HomeScreenBuilder& HomeScreen();

void RegisterLoadingScene();
void RegisterMainScene();

}  // namespace game::content

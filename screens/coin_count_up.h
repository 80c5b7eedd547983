#pragma once
// The coin balance labels' count-up: one linear second from the number shown to the balance.
#include "engine/tween/tween.h"

namespace engine {
class Object;
}

namespace game {

class KivMaskText;

// Kills running, then counts label up (or down) to the current balance and plays it at the end;
// the tween dies with owner. An unreadable label counts from 0.
void CountCoinsUp(KivMaskText* label, engine::Tween& running, engine::Object* owner);

}  // namespace game

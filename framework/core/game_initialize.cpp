#include "framework/core/game_initialize.h"

#include <clocale>
#include <locale>

#include "engine/core/application.h"
#include "engine/tween/tweens.h"

namespace game {

void GameInitialize::LoadInAwake() {
  DefaultVariables();
  engine::Application::sleepTimeout = engine::SleepTimeout::NeverSleep;
  engine::Application::targetFrameRate = kTargetFrameRate;
  SetupTweenCapacity();
}

void GameInitialize::DefaultVariables() {
  // Our own number helpers never read the locale; this covers anything else in the process.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

void GameInitialize::SetupTweenCapacity() {
  engine::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
}

}  // namespace game

#pragma once
// GameInitialize: the process-wide settings applied once at launch, before any preference is
// read: locale-independent numbers, a screen that never sleeps, the frame rate, tween capacity.
namespace game {

class GameInitialize {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kTweenCapacity = 500;
  static constexpr int kSequenceCapacity = 200;

  static void LoadInAwake();
  // Puts the C and C++ locales back to the classic one, so nothing formats "1,5" for 1.5.
  static void DefaultVariables();
  static void SetupTweenCapacity();
};

}  // namespace game

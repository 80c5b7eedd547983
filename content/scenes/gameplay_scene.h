#pragma once
// The "Gameplay Scene": one GameplaySceneController that copies the gameplay template and starts
// the run on its first frame.
namespace game::content {

inline constexpr const char* kGameplaySceneName = "Gameplay Scene";

// Registers the scene's builder with the scene manager; the app calls it once at start-up.
void RegisterGameplayScene();

}  // namespace game::content

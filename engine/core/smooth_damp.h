#pragma once
// SmoothDamp: a critically damped spring from current toward target (the standard game-programming
// form), used for camera follow and scroll elasticity. velocity is the caller's state between calls.
namespace engine {

// Never overshoots: a step that would carry past the target stops on it with zero velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine

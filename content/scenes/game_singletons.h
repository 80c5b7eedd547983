#pragma once
// The scene-independent singletons: the catalogue, rewards, achievements, menu audio, deferred
// actions, the scene loader, ads and the publisher's services. Each lives on its own object that
// survives scene loads. The loading scene makes them (the start-up screen needs the catalogue
// before the main scene exists); any scene may ask again, and only the missing ones are made.
namespace game::content {

void BuildGameSingletons();

}  // namespace game::content

#pragma once
// KivBaseAudioController<T>: a singleton that owns one player object per configured sound, in
// the order of Audios, and switches them all on or off together.
#include <vector>

#include "engine/core/game_object.h"
#include "framework/audio/audio_component.h"
#include "framework/core/singleton.h"

namespace game {

template <class T>
class KivBaseAudioController : public KivMonoSingleton<T> {
 public:
  std::vector<Audio> Audios;
  std::vector<KivAudioComponent*> AudioControls;

  void SetVolumes(bool active) {
    for (KivAudioComponent* control : AudioControls) control->SetVolume(active);
  }

 protected:
  void LoadInAwake() override {
    for (const Audio& audio : Audios) {
      engine::GameObject* child = engine::GameObject::Create(audio.Name, this->gameObject());
      auto* control = child->AddComponent<KivAudioComponent>();
      control->Initialize(audio);
      AudioControls.push_back(control);
    }
  }
};

}  // namespace game

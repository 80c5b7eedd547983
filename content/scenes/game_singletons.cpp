/*
 * Creates the long-lived controllers and service objects, each only if the current world has none
 * of its type, so a repeated call fills gaps and leaves existing objects and their loaded data
 * alone. The order matters where one controller reads another, as with the song catalogue and the
 * selection. Two steps run on every call: building the focus ring and setting the vibration hook.
 */
#include "content/scenes/game_singletons.h"

#include "content/ui/focus_look.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "flow/deferred_action_controller.h"
#include "flow/scene_loader_controller.h"
#include "gameplay/gameplay_controller.h"
#include "services/ads_bridge.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/pellar_bridge.h"
#include "services/promotion_manager.h"
#include "songs/achievement_controller.h"
#include "songs/reward_controller.h"
#include "songs/song_controller.h"
#include "songs/song_description.h"
#include "songs/song_list.h"

namespace game::content {

namespace {

template <class T>
bool Missing() {
  return engine::World::Current()->FindObjectOfType<T>(true) == nullptr;
}

// Created without a parent, then kept across scene loads; the caller adds the components.
engine::GameObject* Persistent(const char* name) {
  auto* go = engine::GameObject::Create(name);
  engine::DontDestroyOnLoad(go);
  return go;
}

}  // namespace

void BuildGameSingletons() {
  ui::BuildFocusRing();
  if (Missing<DeferredActionController>()) Persistent("DeferredActionController")->AddComponent<DeferredActionController>();
  if (Missing<SceneLoaderController>()) Persistent("SceneLoaderController")->AddComponent<SceneLoaderController>();
  // The achievement data is loaded only along with a new controller, so a later call does not load
  // it again. The rewards below follow the same pattern.
  if (Missing<AchievementController>())
    Persistent("AchievementController")->AddComponent<AchievementController>()->GetListAchievementData();
  if (Missing<RewardController>()) Persistent("RewardController")->AddComponent<RewardController>()->GetListData();
  // The catalogue before the selection: SongController looks its songs up in SongList.
  if (Missing<SongList>())
    Persistent("SongList")->AddComponent<SongList>()->SongDescriptions = SongDescription::LoadCatalogue();
  if (Missing<SongController>()) Persistent("SongController")->AddComponent<SongController>();
  if (Missing<AudioBGMController>()) Persistent("AudioBGMController")->AddComponent<AudioBGMController>();
  if (Missing<AudioUXController>()) Persistent("AudioUXController")->AddComponent<AudioUXController>();
  // The run's vibration is the sound-effects controller's (the run sits below it and cannot call it).
  GameplayController::PlayVibration = [] { AudioUXController::PlayVibration(); };
  // The bridge stands for the whole object: AdsManager is not looked up by itself, so the two must
  // stay together. The manager is added first, so it is already on the object when the bridge
  // arrives.
  if (Missing<AdsBridge>()) {
    auto* ads = Persistent("AdsBridge");
    ads->AddComponent<AdsManager>();
    ads->AddComponent<AdsBridge>();
  }
  // Same rule here: finding PellarBridge skips the analytics and promotion managers too.
  if (Missing<PellarBridge>()) {
    auto* pellar = Persistent("PellarBridge");
    pellar->AddComponent<AnalyticsManager>();
    pellar->AddComponent<PromotionManager>();
    pellar->AddComponent<PellarBridge>();
  }
}

}  // namespace game::content

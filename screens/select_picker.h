#pragma once
// SelectPicker: one character's tile on the character-select screen — its owned, locked and
// selected looks, its price, its enciphered ownership flag, and the character's preview model
// shown while the tile is the one picked.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "framework/prefs/prefs.h"
#include "gameplay/player_render.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class SelectPicker : public engine::Behaviour {
 public:
  bool FirstActive = false;  // owned from the start
  game::PlayerRenderID PlayerRenderID = game::PlayerRenderID::Cat;
  engine::Button* Button = nullptr;
  engine::GameObject* LockedObject = nullptr;
  engine::GameObject* UnlockedObject = nullptr;
  engine::GameObject* SelectedObject = nullptr;
  engine::GameObject* SelectedFrame = nullptr;  // behind the tile, shown with SelectedObject
  engine::GameObject* PlayerRenderObject = nullptr;
  int CoinUnlock = 0;
  std::string CharacterName;  // shown under the preview while the tile is picked
  std::unique_ptr<KivBoolPref> RenderIDUnlocked;

  static constexpr const char* kUnlockKey = "PlayerRender_Unlock_";

  void Initialize();
  void OnPickerClick();
  void UpdateRender();
  void UpdateAnimator(int renderID);

  int id() const { return static_cast<int>(PlayerRenderID); }
  bool owned() const { return RenderIDUnlocked && RenderIDUnlocked->GetValue(); }
};

}  // namespace game

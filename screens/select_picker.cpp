/*
 * Switches a character tile's objects on and off from the render id stored in the preferences and
 * the tile's own unlock flag. A tap changes nothing here: it emits the tile's id for listeners to
 * act on.
 */
#include "screens/select_picker.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "songs/game_preferences.h"

namespace game {

namespace {
int StoredRenderID() { return GamePreferences::PlayerRenderID ? GamePreferences::PlayerRenderID->GetValue() : 0; }

void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

void SelectPicker::Initialize() {
  // Each id has its own key, such as PlayerRender_Unlock_2 for id 2; until this runs, owned() is
  // false.
  RenderIDUnlocked = std::make_unique<KivBoolPref>(kUnlockKey + std::to_string(id()), FirstActive, true);
  if (Button) Button->onClick.AddListener([this] { OnPickerClick(); });
}

void SelectPicker::OnPickerClick() { KivEventManager::EmitEvent(KivEventID::SelectPlayer_PickerClick, Payload(id())); }

// Selected wins over ownership, so the unlocked and locked looks are only for unselected tiles.
void SelectPicker::UpdateRender() {
  const bool selected = StoredRenderID() == id();
  SetShown(SelectedObject, selected);
  SetShown(SelectedFrame, selected);
  SetShown(UnlockedObject, !selected && owned());
  SetShown(LockedObject, !selected && !owned());
}

void SelectPicker::UpdateAnimator(int renderID) { SetShown(PlayerRenderObject, renderID == id()); }

}  // namespace game

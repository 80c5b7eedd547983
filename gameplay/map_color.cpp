/*
 * Shows or hides one backdrop and road pair, either at once or by tweening a shared alpha between
 * 0 and 1. The backdrop takes the alpha directly, while the road receives it through its group's
 * AlphaChanged event.
 */
#include "gameplay/map_color.h"

#include "framework/tween/value_tween_action.h"
#include "run/gameplay_config_fields.h"

namespace game {

namespace {
float ShowDuration() {
  const GameplayConfigFields* config = GameplayConfigFields::Instance();
  // With no config instance, the duration comes from a default-constructed config.
  return config ? config->ShowColorMapDuration : GameplayConfigFields().ShowColorMapDuration;
}
}  // namespace

void MapColor::SetAlpha(float alpha) {
  if (BackColorGroup) BackColorGroup->alpha = alpha;
  if (WayColorGroup) WayColorGroup->AlphaChanged.Invoke(alpha);
}

void MapColor::SetObjectsActive(bool active) {
  if (BackColorGroupObject) BackColorGroupObject->SetActive(active);
  if (WayColorGroupObject) WayColorGroupObject->SetActive(active);
}

void MapColor::ActiveMapColor(bool active) {
  SetAlpha(active ? 1.0f : 0.0f);
  SetObjectsActive(active);
}

void MapColor::ShowMapColor() {
  // Tied to the road's fade group so that the fade dies with the scenery.
  KivValueTweenAction::AddValueTweenAction(
      0, 1, ShowDuration(), [this] { SetObjectsActive(true); }, [this](float v) { SetAlpha(v); },
      [this] { SetAlpha(1); })
      .SetLink(WayColorGroup);
}

// Mirror of ShowMapColor: the objects stay active through the fade and are switched off only when
// it completes, otherwise they would vanish at once.
void MapColor::HideMapColor() {
  KivValueTweenAction::AddValueTweenAction(
      1, 0, ShowDuration(), [this] { SetAlpha(1); }, [this](float v) { SetAlpha(v); },
      [this] { SetObjectsActive(false); })
      .SetLink(WayColorGroup);
}

}  // namespace game

/*
 * Reads the tuning values of a run from JSON and hands out the set in use. FromJson starts from an
 * object with the class defaults and overwrites the fields whose keys hold a value. Current falls
 * back to a shared default object, so its callers need no null check.
 */
#include "run/gameplay_config_fields.h"

#include <nlohmann/json.hpp>

namespace game {

// A reference taken while no asset is loaded keeps showing the defaults after one loads, so ask
// again instead of storing it.
const GameplayConfigFields& GameplayConfigFields::Current() {
  static const GameplayConfigFields defaults;
  const GameplayConfigFields* c = Instance();
  return c ? *c : defaults;
}

std::shared_ptr<GameplayConfigFields> GameplayConfigFields::FromJson(const nlohmann::json& j) {
  auto c = std::make_shared<GameplayConfigFields>();
  auto read = [&](const char* key, auto& field) {
    // decltype(field) is a reference type here, which get cannot return, hence the decay. A value
    // of the wrong type throws.
    if (auto it = j.find(key); it != j.end() && !it->is_null()) field = it->get<std::decay_t<decltype(field)>>();
  };
  read("RunSpeed", c->RunSpeed);
  read("ViewRange", c->ViewRange);
  read("TimeDelayTouch", c->TimeDelayTouch);
  read("LockAt", c->LockAt);
  read("ManScaleX", c->ManScaleX);
  read("IsImmortal", c->IsImmortal);
  if (auto it = j.find("UpHeightRange"); it != j.end() && it->is_object()) c->UpHeightRange = MultiRange::FromJson(*it);
  read("EndHeight", c->EndHeight);
  read("LookAt", c->LookAt);
  read("XPositionSmoothness", c->XPositionSmoothness);
  read("XPositionEnlarge", c->XPositionEnlarge);
  read("LookAtEnlarge", c->LookAtEnlarge);
  read("WorldSpaceTileSize", c->WorldSpaceTileSize);
  read("StartTileDuration", c->StartTileDuration);
  read("EndTileDuration", c->EndTileDuration);
  read("ShowColorTileDuration", c->ShowColorTileDuration);
  read("ShowTileDuration", c->ShowTileDuration);
  read("ShowColorMapDuration", c->ShowColorMapDuration);
  read("MovingWaySpeed", c->MovingWaySpeed);
  return c;
}

}  // namespace game

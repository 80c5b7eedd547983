#pragma once
// KivPoolerTransformAsset: the pool asset for plain transforms. A copy repeats the template's
// tree of objects with their names, active flags and layout; components other than the
// transform are not copied (the engine cannot copy arbitrary components).
#include "engine/core/transform.h"
#include "framework/pool/pooler_asset.h"

namespace game {

class KivPoolerTransformAsset : public KivPoolerAsset<engine::Transform> {
 public:
  engine::Transform* Spawn(engine::Transform* obj, engine::Transform* parent) override;
};

}  // namespace game

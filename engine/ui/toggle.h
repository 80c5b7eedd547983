#pragma once
// Toggle: an on/off switch flipped by a click; in a ToggleGroup at most one member is on.
// onValueChanged fires only when the value really changes.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  Graphic* graphic = nullptr;  // the check mark: enabled exactly while on

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return _group.Get(); }
  // Joins group (nullptr leaves the current one); joining while on turns the others off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;

 protected:
  // The check mark set in scene data shows the authored state from the first frame.
  void Start() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void Apply(bool value, bool notify);

  bool _isOn = false;
  Ref<ToggleGroup> _group;
};

}  // namespace engine

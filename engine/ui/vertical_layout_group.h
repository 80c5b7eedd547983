#pragma once
// VerticalLayoutGroup: lays its active children out top to bottom with padding and spacing. Each
// child is anchored to the group's top-left corner; the block and each child within the width
// are placed by childAlignment. Optionally sizes the children (their preferred size — a text
// label's measured size, else their current size — stretched over the free space when forced)
// and fits its own height to the column, as scroll content needs.
#include "engine/core/component.h"
#include "engine/ui/text_label.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAlignment childAlignment = TextAlignment::TopLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  // Whether a child's local scale counts toward the room it takes.
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  // Sets this rectangle's height to the column's (when its vertical anchors coincide).
  bool fitContentHeight = false;

  // Lays the children out now (it also runs every frame before drawing).
  void Layout();
  // The height the column needs: padding, children and spacing.
  float preferredHeight() const;

 protected:
  void LateUpdate() override { Layout(); }
  unsigned Phases() const override { return kPhaseLateUpdate; }
};

}  // namespace engine

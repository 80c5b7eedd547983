#pragma once
// UiLayout: the one layout walk of the interface. It lists every active object under the given
// canvases in draw order (canvases by sorting order, a parent before its children, earlier
// siblings first) with where it lands on the screen, its group alpha, whether pointers reach
// it and the clip its RectMasks leave it; a mask's empty window drops its descendants. The canvas pass draws the nodes in order; hit-testing reads them backwards; so a click
// lands on what is drawn on top.
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas;
class GameObject;
class World;

struct UiNode {
  const GameObject* object = nullptr;
  glm::mat3 toScreen{1.0f};  // own space to screen pixels, origin bottom-left
  UiRect rect;               // in own space
  float alpha = 1;           // the CanvasGroup alphas from the canvas down
  bool blocksRaycasts = true;  // every CanvasGroup from the canvas down lets pointers through
  int depth = 0;             // 0 for a canvas
  // The window the RectMasks above leave for it, in screen pixels; meaningful when clipped.
  UiRect clip;
  bool clipped = false;
  // Its rectangle's screen-aligned bounds in screen pixels.
  UiRect Bounds() const;
  // What of it can show: its bounds cut by the clip (empty when nothing).
  UiRect VisibleBounds() const;
};

class UiLayout {
 public:
  // Lays out canvases on a screen of the given pixels. Sorts canvases by sorting order (stable).
  void Build(std::vector<const Canvas*>& canvases, glm::ivec2 screen);
  const std::vector<UiNode>& nodes() const { return _nodes; }

  // The enabled canvases of the world's loaded scenes, in hierarchy order (nested ones belong to
  // their outer canvas).
  static void GatherCanvases(const World& world, std::vector<const Canvas*>& out);
  // Whether a screen point lies inside a node's rectangle and its clip.
  static bool Contains(const UiNode& node, glm::vec2 point);

 private:
  void Walk(const GameObject* go, const UiNode& parent);

  std::vector<UiNode> _nodes;
};

}  // namespace engine

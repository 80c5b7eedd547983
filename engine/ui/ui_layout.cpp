/*
 * Flattens the active canvases and their objects into a node list, each node carrying its
 * rectangle, screen transform, alpha and clip. GatherCanvases collects the canvases, Build sorts
 * them and starts each tree, and Walk derives every child from its parent's node. Parents precede
 * their children in the list, and canvases with a higher sortingOrder come later.
 */
#include "engine/ui/ui_layout.h"

#include <cmath>

#include <glm/matrix.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_clip.h"

namespace engine {

namespace {

void Gather(const GameObject* go, std::vector<const Canvas*>& out) {
  if (!go->activeSelf()) return;
  if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->IsAlive() && canvas->enabled()) {
    out.push_back(canvas);
    // The search stops at an enabled canvas, so one nested below it is not listed separately.
    // Below a disabled canvas the search goes on.
    return;
  }
  for (const auto& child : go->children()) Gather(child.get(), out);
}

}  // namespace

void UiLayout::GatherCanvases(const World& world, std::vector<const Canvas*>& out) {
  out.clear();
  for (const auto& scene : world.scenes())
    for (const auto& root : scene->roots()) Gather(root.get(), out);
}

UiRect UiNode::Bounds() const {
  // The inverted start values make the first corner replace both limits. All four corners are
  // needed because a rotated rectangle's extremes can be at any of them.
  UiRect bounds{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (glm::vec2 corner : {rect.min, glm::vec2(rect.max.x, rect.min.y), rect.max, glm::vec2(rect.min.x, rect.max.y)}) {
    const glm::vec2 p = Apply(toScreen, corner);
    bounds = {glm::min(bounds.min, p), glm::max(bounds.max, p)};
  }
  return bounds;
}

UiRect UiNode::VisibleBounds() const { return clipped ? Intersect(Bounds(), clip) : Bounds(); }

bool UiLayout::Contains(const UiNode& node, glm::vec2 point) {
  // The clip is in screen space and is tested before the point is converted; the rectangle is in
  // the node's local space.
  if (node.clipped && (point.x < node.clip.min.x || point.x > node.clip.max.x || point.y < node.clip.min.y ||
                       point.y > node.clip.max.y))
    return false;
  // An object scaled to nothing has no usable inverse, so it contains no point.
  if (std::abs(glm::determinant(node.toScreen)) < 1e-12f) return false;
  const glm::vec2 local = Apply(glm::inverse(node.toScreen), point);
  return local.x >= node.rect.min.x && local.x <= node.rect.max.x && local.y >= node.rect.min.y &&
         local.y <= node.rect.max.y;
}

void UiLayout::Build(std::vector<const Canvas*>& canvases, glm::ivec2 screen) {
  _nodes.clear();
  // Insertion sort: stable and, unlike std::stable_sort, allocation-free.
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
      std::swap(canvases[j], canvases[j - 1]);
  for (const Canvas* canvas : canvases) {
    const float scale = canvas->ScaleFactor(screen);
    UiNode root;
    root.object = canvas->gameObject();
    // Canvas units become pixels here: at scale 1.5, a 1920 by 1080 screen gives a root rectangle
    // of 1280 by 720.
    root.toScreen = glm::mat3(scale, 0, 0, 0, scale, 0, 0, 0, 1);
    // The canvas itself fills the screen; its children are laid out inside it.
    root.rect = UiRect{{0, 0}, glm::vec2(screen) / scale};
    if (const auto* group = root.object->GetComponent<CanvasGroup>()) {
      root.alpha = group->alpha;
      root.blocksRaycasts = group->blocksRaycasts;
    }
    _nodes.push_back(root);
    for (const auto& child : root.object->children()) Walk(child.get(), root);
  }
}

void UiLayout::Walk(const GameObject* go, const UiNode& parent) {
  if (!go->activeSelf()) return;
  UiNode node = parent;
  node.object = go;
  node.depth = parent.depth + 1;
  if (const auto* group = go->GetComponent<CanvasGroup>()) {
    // Alpha multiplies down the tree, so 0.5 inside 0.5 gives 0.25; one group that does not block
    // raycasts turns blocking off for its whole subtree.
    node.alpha *= group->alpha;
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
  }
  // Without a RectTransform the object keeps its parent's rectangle and transform, so its children
  // are placed as if directly inside the parent.
  if (const RectTransform* rt = go->rectTransform()) {
    const RectPlacement p = RectLayout::Place(*rt, parent.rect);
    node.toScreen = parent.toScreen * RectLayout::LocalMatrix(*rt, p);
    node.rect = p.local;
  }
  _nodes.push_back(node);
  // Only the copy handed to the children gets the mask's clip; the masking object itself keeps the
  // clip it inherited.
  UiNode inner = node;
  // A mask hides its descendants outside its rectangle.
  if (const auto* mask = go->GetComponent<RectMask>(); mask && mask->IsAlive() && mask->enabled()) {
    inner.clip = node.clipped ? Intersect(node.clip, node.Bounds()) : node.Bounds();
    inner.clipped = true;
    // Nothing of the children can show through an empty window.
    if (inner.clip.size().x <= 0 || inner.clip.size().y <= 0) return;
  }
  for (const auto& child : go->children()) Walk(child.get(), inner);
}

}  // namespace engine

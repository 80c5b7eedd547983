#pragma once
// HomeScrollerVertical: the motion of one song list. Rows shrink with their distance from a focus
// line; the row nearest the line is the selected one; with the finger up the list glides that row
// onto the line, and a tap on a row snaps it there. Only the rows around the focus draw anything.
//
// Distances are in the interface's world units: one per 100 canvas reference units.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/tween/tween.h"
#include "framework/core/batch_service.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace engine

namespace game {

class HomeSongInfo;

class HomeScrollerVertical : public BatchedBehaviour {
 public:
  engine::ScrollRect* ScrollRect = nullptr;
  engine::VerticalLayoutGroup* LayoutGroup = nullptr;
  engine::RectTransform* CenterElement = nullptr;
  glm::vec2 ElementShrinkage{0.0f};
  glm::vec2 ElementMinScale{0.8f, 0.8f};
  int NumberElementShowing = 3;
  float TimeMultiplier = 60;
  bool StopMomentumOnEnd = true;
  bool ShowHideAnimation = false;

  std::vector<engine::GameObject*> GOElements;
  std::vector<HomeSongInfo*> SongElements;
  std::vector<engine::RectTransform*> RectElements;
  int FocusedElementIndex = 0;
  bool IsInitialize = false;
  bool Snapping = false;

  // How many rows below the focused one show, by the screen's height-to-width ratio.
  static int RowsShowing(float screenWidth, float screenHeight);

  void Initialize();
  void BatchedUpdate() override;
  void ScrollingElements();
  void SnapSlowly(int elementIndex);
  engine::RectTransform* ContentPanel() const;

  DeclaredMethods DeclaredBatchedMethods() const override {
    return DeclareBatched<HomeScrollerVertical>({.HasUpdate = true});
  }

 private:
  // The rows' and the focus line's heights on screen, in world units.
  bool MeasureDistances(float& focusY);

  std::vector<float> _distReposition;
  std::vector<float> _distance;
  glm::vec2 _currentAnchorPosition{0.0f};
  glm::vec2 _scale{1.0f};
  engine::Tween _snapToElement;
};

}  // namespace game

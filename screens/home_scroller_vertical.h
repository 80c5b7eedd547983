#pragma once
// HomeScrollerVertical: the motion of one song list. Rows shrink with their distance from a focus
// line; the row nearest the line is the selected one; with the finger up the list glides that row
// onto the line, and a tap on a row snaps it there. Only the rows around the focus draw anything.
//
// The list lays its column out itself, and only around the focus: rows further away keep the
// smallest scale and are switched off whole, so a frame costs the same for 10 songs or 500.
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
  engine::VerticalLayoutGroup* LayoutGroup = nullptr;  // unused: the list lays its column out
  float Spacing = 14;  // between rows, canvas units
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
  // Rows near the focus: they are laid out, scaled and measured every frame.
  void SetWindow(int focus);
  // Tops of the rows (content space, y down from the content's top) with the window's scales.
  float RowTop(int i) const;
  void LayoutColumn();
  // Each window row's signed distance below the focus line, and the ends', in world units.
  bool MeasureDistances();

  int _lo = 0, _hi = -1;  // the window, inclusive
  float _rowHeight = 0;
  std::vector<float> _distReposition;
  std::vector<float> _distance;
  glm::vec2 _currentAnchorPosition{0.0f};
  glm::vec2 _scale{1.0f};
  engine::Tween _snapToElement;
};

}  // namespace game

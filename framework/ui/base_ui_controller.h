#pragma once
// KivBaseUIController: the one screen controller. It keeps the pushed screens on a stack (the top
// is the visible one), pops the top on the back key when that screen allows it, tells it of a
// controller's Start, and initialises every managed screen once.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/input/input_event.h"
#include "framework/core/singleton.h"
#include "framework/ui/base_ui.h"

namespace game {

class KivBaseUIController : public KivBatchedMonoSingleton<KivBaseUIController> {
 public:
  enum class LoadIn { None = 0, Awake = 1, Start = 2 };

  std::vector<engine::Ref<KivBaseUI>> UIScreens;
  engine::Ref<KivBaseUI> StartingScreen;
  LoadIn LoadInAction = LoadIn::None;
  std::vector<engine::Ref<KivBaseUI>> UIStack;  // the back is the top

  // The first managed screen that is a T, or nullptr.
  template <class T>
  static T* GetScreen() {
    for (const auto& ref : Instance()->UIScreens)
      if (T* screen = dynamic_cast<T*>(ref.Get())) return screen;
    return nullptr;
  }
  // nullptr when the stack is empty.
  static KivBaseUI* GetScreenInTop();
  template <class T>
  static bool IsScreenInTopStack() {
    KivBaseUI* top = GetScreenInTop();
    return top && GetScreen<T>() == top;
  }
  template <class T>
  static bool IsScreenInStack() {
    KivBaseUI* screen = GetScreen<T>();
    if (!screen) return false;
    for (const auto& ref : Instance()->UIStack)
      if (ref.Get() == screen) return true;
    return false;
  }
  // Shows the T screen on top (hiding the old top when the screen asks so); nullptr and no
  // change when no managed screen is a T.
  template <class T>
  static T* PushScreen() {
    T* screen = GetScreen<T>();
    if (screen) Instance()->Push(screen);
    return screen;
  }
  // Hides the top and shows the one below when the popped screen asks so; the bottom screen stays.
  static void PopScreen();
  // Hides the top and shows the one below only when showNewScreen.
  static void PopScreen(bool showNewScreen);
  // Pops down to the bottom screen.
  static void PopAllScreen();

  void Initialize();
  // Authoring: collects every screen on this object and its active descendants, in hierarchy order.
  void GetAllScreen();
  void RemoveAllScreen();

  void BatchedUpdate() override;
  DeclaredMethods DeclaredBatchedMethods() const override {
    return DeclareBatched<KivBaseUIController>({.HasUpdate = true});
  }

 protected:
  void LoadInAwake() override;
  void LoadInStart() override;

 private:
  // A rotated phone or a resized page moves the safe area: every screen is fitted to it again.
  void FollowSafeArea();
  void Push(KivBaseUI* screen);
  // Removes the top; returns it and the new top (either may be gone).
  std::pair<KivBaseUI*, KivBaseUI*> PopTop();

  engine::Rect _fittedArea;  // the safe area the screens were last fitted to
  glm::ivec2 _fittedScreen{0};
};

}  // namespace game

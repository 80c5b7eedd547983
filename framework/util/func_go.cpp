#include "framework/util/func_go.h"

namespace game {

engine::Routine KivFuncGO::DelayRoutine(std::function<void()> action, float delay) {
  co_await engine::Seconds(delay);
  action();
}

engine::Routine KivFuncGO::DelayRoutine(std::function<void()> actionBefore, std::function<void()> actionAfter,
                                        float delay) {
  if (actionBefore) actionBefore();
  co_await engine::Seconds(delay);
  if (actionAfter) actionAfter();
}

engine::Routine KivFuncGO::WaitRoutine(std::function<bool()> condition, std::function<void()> action) {
  co_await engine::Until(std::move(condition));
  action();
}

engine::Routine KivFuncGO::JumpFrame(std::function<void()> action, int Frames) {
  co_await engine::Frames(Frames);
  action();
}

}  // namespace game

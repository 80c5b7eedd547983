#pragma once
// The settings enumerations of the tween components, with the values stored in scene data.
namespace game {

enum class KivTweenStyle { Once = 0, Loop = 1, LoopWithCount = 2 };
enum class KivTweenDirection { Forward = 0, Reverse = 1 };
enum class KivTweenEventWhen { None = 0, Forward = 1, Reverse = 2, Both = 3 };
enum class KivTweenDelayWhenEvent { None = 0, Forward = 1, Reverse = 2, Both = 3 };
enum class KivTweenGroupTween { Show = 0, Hide = 1, Other = 2 };

// Whether an event or delay setting applies to a play in this direction.
constexpr bool AppliesTo(KivTweenEventWhen when, bool forward) {
  return forward ? (when == KivTweenEventWhen::Forward || when == KivTweenEventWhen::Both)
                 : (when == KivTweenEventWhen::Reverse || when == KivTweenEventWhen::Both);
}
constexpr bool AppliesTo(KivTweenDelayWhenEvent when, bool forward) {
  return forward ? (when == KivTweenDelayWhenEvent::Forward || when == KivTweenDelayWhenEvent::Both)
                 : (when == KivTweenDelayWhenEvent::Reverse || when == KivTweenDelayWhenEvent::Both);
}

}  // namespace game

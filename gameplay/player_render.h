#pragma once
// The selectable characters and their animation states; PlayerRender ties a character id to its
// model and animator in the gameplay template.
namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

enum class PlayerRenderID : int { Cat = 0, Chicken = 1, Lion = 2, Monkey = 3, Penguin = 4 };

enum class PlayerAnimationState : int { None = 0, Idle = 1, ShortJump = 2, NormalJump = 3, LongJump = 4 };

struct PlayerRender {
  game::PlayerRenderID PlayerRenderID = game::PlayerRenderID::Cat;
  engine::GameObject* PlayerRenderObject = nullptr;
  engine::Animator* PlayerRenderAnimator = nullptr;
};

}  // namespace game

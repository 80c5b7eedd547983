#pragma once
// The home screen's object tree for the main scene: UIHome with its top bar (coins, the buttons
// to the other screens, the previewed song, backdrops) and its bottom half (four category tabs over
// a paged view of four song lists). Laid out on the 1080 × 2160 reference canvas inside the safe
// area; the lists fill whatever height the screen leaves them.
namespace engine {
class GameObject;
}

namespace game {
class UIHome;
}

namespace game::content {

// Builds the screen under parent (the screen controller's object, under a canvas) and returns it.
// The song rows are made when the screen initialises, from the SongList then loaded.
UIHome* BuildHomeScreen(engine::GameObject* parent);

}  // namespace game::content

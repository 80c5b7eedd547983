#pragma once
// The template of one song-list row: backgrounds for both states, the preview disc, the name and
// author (unlocked look) or the name with the two unlock buttons (locked look), the play button in
// its demo and full looks, the download bar, and the whole-row select button on top.
namespace engine {
class GameObject;
}

namespace game::content {

// One row under parent; its root carries the HomeSongInfo (named later after its song).
engine::GameObject* BuildSongRow(engine::GameObject* parent);

}  // namespace game::content

#pragma once
// The screens' layouts: each builds one screen's object tree under parent (a full-screen object
// named after the screen), wires its references and returns the screen.
#include "engine/core/game_object.h"

namespace game {
class FirstLoading;
class SongEndgame;
class UIEndgame;
class UIGameplay;
class UIPause;
class UICalibration;
class UILoading;
class UIRevive;
class UIAchievement;
class UIReward;
class UISelectPlayer;
class UISetting;
}  // namespace game

namespace game::content {

FirstLoading* BuildFirstLoading(engine::GameObject* parent);
UILoading* BuildUILoading(engine::GameObject* parent);
UIGameplay* BuildUIGameplay(engine::GameObject* parent);
UIPause* BuildUIPause(engine::GameObject* parent);
UIRevive* BuildUIRevive(engine::GameObject* parent);
UIEndgame* BuildUIEndgame(engine::GameObject* parent);
UISetting* BuildUISetting(engine::GameObject* parent);
UICalibration* BuildUICalibration(engine::GameObject* parent);
UIReward* BuildUIReward(engine::GameObject* parent);
UIAchievement* BuildUIAchievement(engine::GameObject* parent);
UISelectPlayer* BuildUISelectPlayer(engine::GameObject* parent);
// The end-game screen's song card (its template; the screen copies it on every show).
SongEndgame* BuildSongCard(engine::GameObject* parent);

}  // namespace game::content

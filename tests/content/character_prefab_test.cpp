// The five characters of the gameplay template: one per id, each with the six jump states, and
// the one the preference names is the one shown.
#include "content/prefabs/character_prefab.h"

#include <gtest/gtest.h>

#include <set>

#include "content/prefabs/gameplay_template.h"
#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "gameplay/player_anim_controller.h"
#include "gameplay/player_controller.h"
#include "songs/game_preferences.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

using namespace game;

// Builds the template without initialising the player, so it checks what the prefab itself wires
// up, before any preference picks a character.
TEST(CharacterPrefab, EveryCharacterHasItsModelAndTheSixJumpStates) {
  tt::test::TestWorld tw;
  GameplayController* c = nullptr;
  {
    engine::BuildScope scope;
    c = content::BuildGameplayTemplate(nullptr);
  }
  const auto& renders = c->PlayerController->PlayerRenders;
  // Gathers the ids to compare as a set below, so the order of the renderers in the template
  // doesn't matter.
  std::set<int> ids;
  for (const PlayerRender& r : renders) {
    ids.insert(static_cast<int>(r.PlayerRenderID));
    ASSERT_NE(r.PlayerRenderObject, nullptr);
    ASSERT_NE(r.PlayerRenderAnimator, nullptr);
    EXPECT_FALSE(r.PlayerRenderObject->GetComponentsInChildren<engine::MeshRenderer>(true).empty());
    const auto* states = r.PlayerRenderAnimator->runtimeAnimatorController();
    ASSERT_NE(states, nullptr);
    for (const char* name :
         {"Idle", "Jump Short", "Jump Normal", "Jump Long Up", "Jump Long In Air", "Jump Long Down"}) {
      // A lookup result below 0 counts as a missing state. The loop then wants a clip too, since a
      // state could exist with nothing to play.
      EXPECT_GE(states->FindState(name), 0) << r.PlayerRenderObject->name << " " << name;
      bool clip = false;
      // The clip's name only has to contain the state's name, so a clip may carry a prefix or
      // suffix.
      for (const auto& k : r.PlayerRenderAnimator->animationClips()) clip = clip || k.name.find(name) != std::string::npos;
      EXPECT_TRUE(clip) << r.PlayerRenderObject->name << " " << name;
    }
    EXPECT_GE(states->FindParameter("Speed Multiplier"), 0);
  }
  EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4}));
  // The short jump is the shortest of the jumps the hop picks between.
  auto* anim = c->PlayerController->PlayerAnimController;
  // The jump times are asked for only after the controller has been given an animator, here the
  // first character's.
  anim->Initialize(renders[0].PlayerRenderAnimator);
  EXPECT_GT(anim->TimeJumpShort(), 0);
  EXPECT_GT(anim->TimeJumpNormal(), anim->TimeJumpShort());
  EXPECT_FALSE(c->PlayerController->PlayerTrailFX->isPlaying());
}

class ChosenCharacterTest : public tt::test::PrefsTest {};

TEST_F(ChosenCharacterTest, TheCharacterOfThePreferenceIsTheOneShown) {
  tt::test::TestWorld tw;
  GamePreferences::PlayerRenderID = std::make_unique<KivIntPref>("GamePref_PlayerRenderID", 0, false);
  // Takes the first and last ids and one between, out of order, so a choice that merely follows
  // the list can't pass. Each id gets a new template, as the preference is set before Initialize.
  for (int id : {3, 0, 4}) {
    GamePreferences::PlayerRenderID->SetValue(id);
    GameplayController* c = nullptr;
    {
      engine::BuildScope scope;
      c = content::BuildGameplayTemplate(nullptr);
    }
    c->PlayerController->Initialize();
    int shown = 0;
    for (const PlayerRender& r : c->PlayerController->PlayerRenders) {
      // activeSelf adds 0 or 1, so the sum must end at exactly 1: neither no character nor two at
      // once.
      shown += r.PlayerRenderObject->activeSelf();
      EXPECT_EQ(r.PlayerRenderObject->activeSelf(), static_cast<int>(r.PlayerRenderID) == id);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(static_cast<int>(c->PlayerController->CurrentPlayerRender.PlayerRenderID), id);
    // The animation controller must drive the shown character's animator; otherwise the hops would
    // play on a hidden model.
    EXPECT_EQ(c->PlayerController->PlayerAnimController->PlayerAnimator,
              c->PlayerController->CurrentPlayerRender.PlayerRenderAnimator);
    // Removed at once, so the next id's template doesn't share the world with this one.
    engine::DestroyImmediate(c->gameObject());
  }
  GamePreferences::PlayerRenderID->SetValue(99);  // an id the template lacks: the first character
  GameplayController* c = nullptr;
  {
    engine::BuildScope scope;
    c = content::BuildGameplayTemplate(nullptr);
  }
  c->PlayerController->Initialize();
  EXPECT_EQ(c->PlayerController->CurrentPlayerRender.PlayerRenderID, PlayerRenderID::Cat);
  // The preference is static, so it is released here, while the fixture's preference set-up is
  // still in place.
  GamePreferences::PlayerRenderID.reset();
}

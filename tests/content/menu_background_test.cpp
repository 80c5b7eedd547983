// The backdrop behind the menus in the whole game: the tabs switch its look, screens fade it and
// its specks, and the specks are drawn by the canvas pass.
#include <gtest/gtest.h>

#include "engine/present/world_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "screens/background_controller.h"
#include "tests/content/menu_screens_fixture.h"

using namespace game;
using tt::test::GameSession;

namespace {

// The one look shown (active and opaque), or nullptr when none or several are.
KivTweenUIAlpha* Shown(const BackgroundController& b) {
  KivTweenUIAlpha* shown = nullptr;
  for (KivTweenUIAlpha* look : {b.TweenUIBackAll, b.TweenUIBackPop, b.TweenUIBackEdm, b.TweenUIBackMore}) {
    if (!look->gameObject()->activeSelf()) continue;
    if (shown || look->CanvasGroup->alpha < 0.999f) return nullptr;
    shown = look;
  }
  return shown;
}

// Vertices of the additive interface batches: only the specks glow.
uint32_t GlowingVertices(const engine::RenderFrame& frame) {
  uint32_t n = 0;
  for (const auto& b : frame.uiBatches) n += b.blend == engine::BlendMode::Additive ? b.vertexCount : 0;
  return n;
}

}  // namespace

TEST(MenuBackground, TabsSwitchTheLookAndScreensFadeItAndItsSpecks) {
  tt::test::TempDir data;
  GameSession game(data.path());
  auto& renderer = game.world().Service<engine::WorldRenderer>();
  renderer.SetBackend(std::make_unique<engine::NullRenderBackend>(glm::ivec2(1080, 2160)));
  tt::test::ReachHome(game);
  auto* background = game.world().FindObjectOfType<BackgroundController>();
  ASSERT_NE(background, nullptr);
  engine::ParticleSystem* specks = background->BackgroundParticles;
  EXPECT_EQ(Shown(*background), background->TweenUIBackAll);
  game.StepSeconds(2);
  ASSERT_GT(specks->particleCount(), 0);
  EXPECT_EQ(GlowingVertices(renderer.frame()), 6u * specks->particleCount()) << "every speck is drawn";

  const struct {
    const char* tab;
    KivTweenUIAlpha* BackgroundController::*look;
  } tabs[] = {{"Tab EDM", &BackgroundController::TweenUIBackEdm},
              {"Tab POP", &BackgroundController::TweenUIBackPop},
              {"Tab POP", &BackgroundController::TweenUIBackPop},  // the tab in view: no change
              {"Tab MORE", &BackgroundController::TweenUIBackMore},
              {"Tab ALL", &BackgroundController::TweenUIBackAll},
              {"Tab EDM", &BackgroundController::TweenUIBackEdm}};
  for (const auto& t : tabs) {
    ASSERT_TRUE(game.Tap(std::string("UIHome/HomeBottom/HomeToggles/") + t.tab)) << t.tab;
    game.StepSeconds(0.6);
    EXPECT_EQ(Shown(*background), background->*t.look) << t.tab;
  }
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundChange, Payload(5));
  game.StepSeconds(0.6);
  EXPECT_EQ(Shown(*background), background->TweenUIBackEdm) << "no fifth look";

  // A run hides the backdrop and its specks; coming back brings the same look back.
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(false));
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(false));
  game.StepSeconds(0.6);
  EXPECT_FALSE(background->IsCurrentBackgroundActive());
  EXPECT_FALSE(specks->gameObject()->activeSelf());
  EXPECT_EQ(GlowingVertices(renderer.frame()), 0u);
  KivEventManager::EmitEvent(KivEventID::UI_BackgroundActive, Payload(true));
  game.StepSeconds(0.6);
  EXPECT_EQ(Shown(*background), background->TweenUIBackEdm);
  EXPECT_TRUE(specks->isPlaying());
}

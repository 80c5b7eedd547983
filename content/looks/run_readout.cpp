/*
 * Shows the run's score and countdown as two labels on their own canvas, driven by events rather
 * than by polling. BuildRunReadout creates the labels and hands them to the component, whose
 * handlers then rewrite the texts as payloads arrive.
 */
#include "content/looks/run_readout.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/core/transform.h"
#include "engine/ui/text_label.h"
#include "framework/core/event_id.h"

namespace game::content {

void RunReadout::Awake() {
  KivEventManager::StartListening(KivEventID::Gameplay_UpdateScoreUI, this, &RunReadout::OnScore);
  KivEventManager::StartListening(KivEventID::Gameplay_TimerGameplayUI, this, &RunReadout::OnTimer);
}

// Mirrors Awake pair for pair, so that no handler stays bound to a destroyed object.
void RunReadout::OnDestroy() {
  KivEventManager::StopListening(KivEventID::Gameplay_UpdateScoreUI, this, &RunReadout::OnScore);
  KivEventManager::StopListening(KivEventID::Gameplay_TimerGameplayUI, this, &RunReadout::OnTimer);
}

void RunReadout::OnScore(const Payload& payload) {
  if (!ScoreText) return;
  // A payload that does not hold exactly an int is ignored and the old score stays.
  if (const int* score = std::any_cast<int>(&payload)) ScoreText->text = std::to_string(*score);
}

void RunReadout::OnTimer(const Payload& payload) {
  const float* left = std::any_cast<float>(&payload);
  if (!CountdownText || !left) return;
  // The timer fires every frame: the text changes once a second.
  const int seconds = *left > 0 ? static_cast<int>(std::ceil(*left)) : 0;
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  CountdownText->text = seconds > 0 ? std::to_string(seconds) : "";
}

namespace {

engine::TextLabel* AddLabel(engine::GameObject* canvas, const char* name, glm::vec2 anchor, float y, float size) {
  auto* go = engine::GameObject::CreateUI(name, canvas);
  auto* rt = go->rectTransform();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {0, y};
  rt->sizeDelta = {900, size * 1.4f};
  auto* label = go->AddComponent<engine::TextLabel>();
  label->fontSize = size;
  label->raycastTarget = false;
  return label;
}

}  // namespace

RunReadout* BuildRunReadout(engine::GameObject* parent) {
  auto* canvas = engine::GameObject::CreateUI("Readout", parent);
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 10;
  // The component is added before its labels exist, which is why both handlers check their label
  // for null.
  auto* readout = canvas->AddComponent<RunReadout>();
  readout->ScoreText = AddLabel(canvas, "Score", {0.5f, 1}, -140, 110);
  readout->ScoreText->text = "0";
  readout->CountdownText = AddLabel(canvas, "Countdown", {0.5f, 0.5f}, 200, 220);
  return readout;
}

}  // namespace game::content

#include "gameplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "arena/arena_controller.h"
#include "arena/tile_controller.h"
#include "engine/input/input.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/score_controller.h"
#include "gameplay/swipe_controller.h"
#include "run/gameplay_config_fields.h"

namespace game {

namespace {

TileController* TileAt(GameplayController& c, int index) {
  auto& tiles = c.ArenaController->TileControllers;
  if (index >= 0 && index < static_cast<int>(tiles.size()) && tiles[static_cast<size_t>(index)]->Index == index)
    return tiles[static_cast<size_t>(index)];
  for (TileController* t : tiles)
    if (t->Index == index) return t;
  return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::InputSimulator& input, Skill skill, uint64_t seed)
    : _input(input), _skill(skill), _rng(seed) {}

float AutoplayBot::DrawError() {
  const GameplayConfigFields& k = GameplayConfigFields::Current();
  // The judgement's lateral tolerances: Perfect, Great and Cool edges.
  const float unit = k.WorldSpaceTileSize / k.ViewRange;
  const float perfect = unit / 3, great = unit * 0.5f, cool = unit;
  const float roll = _rng.NextFloat();
  auto between = [&](float a, float b) { return a + (b - a) * _rng.NextFloat(); };
  float e;
  if (roll < 0.72f)
    e = between(0, perfect * 0.5f);
  else if (roll < 0.87f)
    e = between(perfect * 1.15f, great * 0.9f);
  else if (roll < 0.985f)
    e = between(great * 1.15f, cool * 0.9f);
  else
    e = between(cool * 1.2f, cool * 1.8f);
  return _rng.Below(2) ? e : -e;
}

void AutoplayBot::Press(glm::vec2 at) {
  _input.FingerDown(_finger, at);
  _fingerPos = at;
  _down = true;
  _lifted = false;
}

void AutoplayBot::Steer(GameplayController& c) {
  SwipeController* swipe = c.SwipeController.Get();
  if (!swipe || c.GameplayState == GameplayState::End) {
    // The run's input is over: take the finger off so a new run starts with a fresh press.
    if (_down && !_lifted) _input.FingerUp(_finger);
    _down = false;
    _pressedOn = nullptr;
    return;
  }
  if (c.GameplayState == GameplayState::None || !c.ArenaController || !c.ScoreController || !c.MainData ||
      !c.MainData->DataTiles)
    return;
  // The level clock's steps over the last frames, for the landings ahead (a new run starts afresh).
  if (_pressedOn != swipe || _lastLevelTime < 0) _steps.clear();
  if (_pressedOn == swipe && _lastLevelTime >= 0 && c.PlayingTime > _lastLevelTime) {
    if (_steps.size() == kStepsKept) _steps.erase(_steps.begin());
    _steps.push_back(c.PlayingTime - _lastLevelTime);
  }
  _lastLevelTime = c.PlayingTime;
  if (c.IsPaused() && !c.IsResuming()) {
    // The pause let go of the finger: lift it, and press again once the countdown runs.
    if (_down && !_lifted) _input.FingerUp(_finger);
    _lifted = _down;
    return;
  }
  const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  const engine::Rect area = swipe->ScreenTouchArea();
  const glm::vec2 centre(area.x + area.width / 2, area.y + area.height / 2);
  if (!_down || _pressedOn != swipe) {
    if (_down && !_lifted) {
      _input.FingerUp(_finger);
      _down = false;
      return;  // the press comes next frame, so the lift is seen first
    }
    Press(centre);
    _pressedOn = swipe;
    _aimedTile = -1;  // a new run aims afresh, also at the tile it missed
    return;
  }
  if (_lifted) {
    Press(centre);
    return;
  }

  // The next tile to land on, aimed at from the moment the last one is landed, as a player who sees
  // it coming steers toward it during the hop. A drag reaches the judgement two frames later (this
  // frame's late pass moves the target, the next frame's smoothing reports it, the one after judges
  // with it), so a landing due within the next two frames is already settled: aim past it. At a
  // low frame rate those two frames are most of a hop. The lead is one and a half of the shortest
  // steps seen lately: short frames after long ones would leave that landing to a third. Tiles
  // leave the arena's list once passed: count the level's.
  const auto& tiles = *c.MainData->DataTiles;
  const int tileCount = static_cast<int>(tiles.size());
  int next = c.ScoreController->TileIndex + 1;
  if (next >= tileCount) return;
  const float settled = _steps.empty() ? 0.0f : 1.5f * *std::min_element(_steps.begin(), _steps.end());
  if (next + 1 < tileCount && tiles[static_cast<size_t>(next)].timestamp <= c.PlayingTime + settled &&
      TileAt(c, next + 1))
    ++next;
  TileController* tile = TileAt(c, next);
  if (!tile) return;
  if (next != _aimedTile) {
    _aimedTile = next;
    _error = _skill == Skill::Sloppy ? DrawError() : 0.0f;
  }
  const float limit = std::min(SwipeController::kTargetLimit, GameplayConfigFields::Current().ManScaleX);
  const float desired = std::clamp(tile->XPosition + _error, -limit, limit);
  const float current = std::isnan(swipe->TargetPosition()) ? 0.0f : swipe->TargetPosition();
  const float perPixel = swipe->Sensitivity() * swipe->ScaleSpeed / std::max(screen.x, 1.0f);
  if (perPixel <= 0) return;
  const float pixels = (desired - current) / perPixel;
  if (std::abs(pixels) < 0.25f) return;
  const float x = _fingerPos.x + pixels;
  if (x < 1 || x > screen.x - 1) {
    // Off the edge: lift (which does not move the target) and put the finger down again mid-area.
    _input.FingerUp(_finger);
    _lifted = true;
    return;
  }
  _fingerPos.x = x;
  _input.DragTo(_finger, _fingerPos);
}

}  // namespace game

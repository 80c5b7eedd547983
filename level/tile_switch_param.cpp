#include "level/tile_switch_param.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"

// How the shipped values (assets/resources/tile_switch_param.json) were chosen. The lane is
// [-1, 1]; tileGenerateRange 0.65 puts its edges at 0.65 path units, inside the ±0.7 reach of the
// touch target, so edge tiles and moving tiles (which sweep ±tileGenerateRange) stay reachable with
// a small margin for the smoothed steering. Speeds of 0.6-1.6 lane units per second make the first
// tile of a run step 0.3-0.8 lane units at 120 bpm: clearly a new line, never a lane-wide leap;
// minSwitchDistance 0.2 keeps slow runs visible. A zig-zag of 0.3 (0.2 path units, about three
// Perfect tolerances) must be steered but is not twitchy. sameDirectionRatio 0.45 and thinning of about a
// third of long regular groups (removing one to three switches) vary the path; the backbone adds a
// slow drift of up to a fifth of a lane per second so straight stretches do not all sit on one line.

namespace game {

namespace {

TileSwitchParam::SwitchSpeed SpeedFromJson(const nlohmann::json& j) {
  return {j.at("speed").get<float>(), j.value("noiseRange", 0.0f), j.value("randomRatio", 1.0f)};
}

std::vector<TileSwitchParam::SwitchSpeed> SpeedsFromJson(const nlohmann::json& j) {
  std::vector<TileSwitchParam::SwitchSpeed> out;
  for (const auto& s : j) out.push_back(SpeedFromJson(s));
  return out;
}

TileSwitchParam::SwitchReplace ReplaceFromJson(const nlohmann::json& j) {
  TileSwitchParam::SwitchReplace r;
  r.ratio = j.at("ratio").get<float>();
  const auto& range = j.at("range");
  r.range = {range.at(0).get<int>(), range.at(1).get<int>()};
  if (j.contains("rangeCurve")) r.rangeCurve = RangeCurve::FromJson(j.at("rangeCurve"));
  return r;
}

bool HasNonZeroClass(const std::vector<TileSwitchParam::SwitchSpeed>& speeds) {
  return std::any_of(speeds.begin(), speeds.end(), [](const TileSwitchParam::SwitchSpeed& s) {
    return s.randomRatio > 0 && (s.speed != 0 || s.noiseRange != 0);
  });
}

}  // namespace

int TileSwitchParam::SwitchReplace::New() const {
  float c = rangeCurve.Evaluate(engine::Random::value());
  c = c >= 0 ? std::min(c, 1.0f) : 0.0f;  // clamped; a NaN from extreme tangents counts as 0
  float low = static_cast<float>(range.first) - 0.5f;
  float high = static_cast<float>(range.second) + 0.5f;
  float v = low + (high - low) * c;
  // Ties to the even integer, as the rounding mode of the platform does by default.
  int n = static_cast<int>(std::nearbyint(v));
  return std::clamp(n, range.first, std::max(range.first, range.second));
}

std::optional<std::string> TileSwitchParam::FindProblem() const {
  if (!(tileGenerateRange > 0)) return "tileGenerateRange must be positive";
  if (speed.empty()) return "the speed table is empty";
  if (!HasNonZeroClass(speed)) return "the speed table has no class that can draw a non-zero speed";
  if (backBone.speed.empty()) return "the backBone speed table is empty";
  if (crossDirectionRatio.range.first > crossDirectionRatio.range.second ||
      straightDirectionRatio.range.first > straightDirectionRatio.range.second)
    return "a thinning range has x > y";
  if (crossDirectionRatio.ratio + straightDirectionRatio.ratio > 1.0f)
    return "the thinning ratios add up to more than 1";
  return std::nullopt;
}

std::shared_ptr<TileSwitchParam> TileSwitchParam::FromJson(const nlohmann::json& j) {
  auto p = std::make_shared<TileSwitchParam>();
  p->tileGenerateRange = j.at("tileGenerateRange").get<float>();
  p->speed = SpeedsFromJson(j.at("speed"));
  p->minSwitchDistance = j.at("minSwitchDistance").get<float>();
  p->tileNoiseXDistance = j.at("tileNoiseXDistance").get<float>();
  p->sameDirectionRatio = j.at("sameDirectionRatio").get<float>();
  p->crossDirectionRatio = ReplaceFromJson(j.at("crossDirectionRatio"));
  p->straightDirectionRatio = ReplaceFromJson(j.at("straightDirectionRatio"));
  p->backBone.speed = SpeedsFromJson(j.at("backBone").at("speed"));
  if (auto problem = p->FindProblem()) {
    engine::Log::Error("TileSwitchParam: " + *problem);
    return nullptr;
  }
  return p;
}

std::shared_ptr<TileSwitchParam> TileSwitchParam::Load() { return engine::Resources::Load<TileSwitchParam>(kAssetPath); }

}  // namespace game

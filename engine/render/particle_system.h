#pragma once
// ParticleSystem: the settings and the live particles of a CPU particle effect. This is the data
// model; simulation and drawing belong to the renderer. Live particles can be read into a buffer
// and written back, which is how effects recolour particles already emitted.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"

namespace engine {

enum class CurveMode { Constant, TwoConstants, Curve, TwoCurves };

enum class ParticleBlend { Alpha, Additive };

// A number that is a constant, a random pick between two constants, or a curve over the system's
// normalised time (times a multiplier), like the engine's emission and size settings.
struct MinMaxCurve {
  CurveMode mode = CurveMode::Constant;
  float constant = 0;
  float constantMin = 0, constantMax = 0;
  AnimationCurve curve, curveMax;
  float curveMultiplier = 1;

  static MinMaxCurve Constant(float value) {
    MinMaxCurve c;
    c.constant = value;
    return c;
  }
  static MinMaxCurve Between(float min, float max) {
    MinMaxCurve c;
    c.mode = CurveMode::TwoConstants;
    c.constantMin = min;
    c.constantMax = max;
    return c;
  }
  static MinMaxCurve FromCurve(AnimationCurve curve, float multiplier = 1) {
    MinMaxCurve c;
    c.mode = CurveMode::Curve;
    c.curve = std::move(curve);
    c.curveMultiplier = multiplier;
    return c;
  }
};

struct Particle {
  glm::vec3 position{0};
  glm::vec3 velocity{0};
  float startLifetime = 1;
  float remainingLifetime = 1;
  float startSize = 1;
  Color32 startColor;
};

namespace detail {
float Evaluate(const MinMaxCurve& c, float t, float random01);
}

class ParticleSystem final : public Renderer {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    int maxParticles = 1000;
    Color startColor = Color::White();
    float startLifetime = 5;
    float startSize = 1;
    float startSpeed = 5;
    float gravityModifier = 0;  // times 9.81 m/s² downwards
    bool playOnAwake = true;
  };
  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 10;
  };
  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = MinMaxCurve::Constant(10);
    std::vector<Burst> bursts;
  };
  // Where particles start and which way they fly: a cone around the transform's forward axis
  // (angle 0: straight along it; 90: a flat disc; 180: a sphere).
  struct ShapeModule {
    float angle = 25;  // degrees from the axis
    float radius = 0;  // particles start this far from the centre, at random
  };
  struct OverLifetime {
    bool enabled = false;
    Color colorEnd{1, 1, 1, 0};  // multiplies the start colour, blended from white over a life
    float sizeEnd = 1;           // multiplies the start size, blended from 1
  };
  struct RendererModule {
    ParticleBlend blend = ParticleBlend::Alpha;
    std::string texture = "particle";
  };

  // The share of its particles every effect emits (1: all of them); a calmer look sets less.
  static inline float emissionShare = 1;

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  OverLifetime overLifetime;
  RendererModule renderer;

  // Advances the effect by dt seconds: ages and moves live particles, then emits. The renderer
  // calls it every frame for systems that are active and enabled.
  void Simulate(float dt);
  float time() const { return _time; }
  template <class Fn>
  void ForEachParticle(Fn fn) const {
    for (const Particle& p : _particles) fn(p);
  }

  // A live particle's colour and size now, after the over-lifetime blend.
  struct Look {
    Color color;
    float size;
  };
  Look LookOf(const Particle& p) const;

  int particleCount() const { return static_cast<int>(_particles.size()); }
  // Copies up to buffer.size() live particles into buffer; returns how many.
  int GetParticles(std::span<Particle> buffer) const;
  // Replaces the live particles with the first count of buffer (capped at maxParticles).
  void SetParticles(std::span<const Particle> buffer, int count);
  // Adds count particles with the current start settings, up to maxParticles.
  void Emit(int count);

  // Under a UI canvas (its object has a RectTransform): positions, sizes and speeds are in the
  // object's own canvas units, y up, and gravity pulls towards the screen's bottom.
  bool inCanvasSpace() const;

  bool isPlaying() const { return _playing; }
  void Play(bool withChildren = true);
  // Stops emitting; with clear, also removes the live particles.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);

 protected:
  void Awake() override;

 private:
  glm::mat4 EmitterMatrix() const;
  void EmitAt(int count, const glm::mat4& toWorld);
  // count scaled by emissionShare, rounded at random so small bursts keep their mean.
  int Thinned(int count);

  std::vector<Particle> _particles;
  bool _playing = false;
  float _time = 0;       // into the current cycle
  float _emitDebt = 0;   // fractional particles owed by the rate
  Pcg32 _random;
};

}  // namespace engine

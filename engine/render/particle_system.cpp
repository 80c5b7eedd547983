/*
 * Runs a particle effect on the CPU: Simulate ages, moves and compacts the live particles, then
 * works out how many new ones the rate and the bursts owe and has EmitAt sample the cone and
 * append them. Play and Stop switch that emission on and off; unless cleared, particles already
 * out live on after Stop. The random draws share one generator, so their order decides what a
 * seeded run looks like. LookOf derives colour and size when asked and stores nothing in the
 * particle.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

// t matters to the curve modes and random01 to the two-value modes: constants 2 and 6 with
// random01 0.25 give 3. The multiplier scales curves, not constants.
float detail::Evaluate(const MinMaxCurve& c, float t, float random01) {
  switch (c.mode) {
    case CurveMode::Constant: return c.constant;
    case CurveMode::TwoConstants: return c.constantMin + (c.constantMax - c.constantMin) * random01;
    case CurveMode::Curve: return c.curve.Evaluate(t) * c.curveMultiplier;
    case CurveMode::TwoCurves: {
      const float a = c.curve.Evaluate(t), b = c.curveMax.Evaluate(t);
      return (a + (b - a) * random01) * c.curveMultiplier;
    }
  }
  return 0;
}

void ParticleSystem::Awake() {
  // Each system its own sequence, the same from run to run for the same scene.
  static uint64_t systems = 0;
  // The count goes up before use, so the first seed is not 0. The product wraps at 64 bits, but
  // with an odd factor different counts still give different seeds.
  _random.Seed(0x9e3779b97f4a7c15ULL * ++systems);
  if (main.playOnAwake) Play(false);
}

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
  const size_t n = std::min(buffer.size(), _particles.size());
  std::copy_n(_particles.begin(), n, buffer.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> buffer, int count) {
  // A negative count or maxParticles must become 0 before the cast, or it would turn into a huge
  // size_t and lift the limit.
  const size_t n = std::min({buffer.size(), static_cast<size_t>(std::max(count, 0)),
                             static_cast<size_t>(std::max(main.maxParticles, 0))});
  _particles.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

ParticleSystem::Look ParticleSystem::LookOf(const Particle& p) const {
  const Color start = ToColor(p.startColor);
  if (!overLifetime.enabled) return {start, p.startSize};
  // Age runs from 0 at birth to 1 at death. With 1 s left of 4 it is 0.75, so a sizeEnd of 3
  // scales the size by 2.5. A zero lifetime counts as fully aged, which avoids the division.
  const float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
  const Color k = Color::LerpUnclamped(Color::White(), overLifetime.colorEnd, age);
  return {{start.r * k.r, start.g * k.g, start.b * k.b, start.a * k.a}, p.startSize * (1 + (overLifetime.sizeEnd - 1) * age)};
}

void ParticleSystem::Emit(int count) { EmitAt(Thinned(count), EmitterMatrix()); }

bool ParticleSystem::inCanvasSpace() const { return gameObject()->rectTransform() != nullptr; }

glm::mat4 ParticleSystem::EmitterMatrix() const {
  // Under a canvas the system lives in its object's own space: the start disc lies across the
  // screen and the cone's axis (+z) turns to the object's up, so an emitter "points" on screen.
  if (inCanvasSpace()) return glm::mat4(1.0f);
  return transform()->localToWorldMatrix();
}

int ParticleSystem::Thinned(int count) {
  const float share = std::clamp(emissionShare, 0.0f, 1.0f);
  if (share >= 1 || count <= 0) return count;
  // 5 particles at a share of 0.5 make 2.5: 2 for certain and a third half of the time.
  const float scaled = static_cast<float>(count) * share;
  const int whole = static_cast<int>(scaled);
  return whole + (_random.NextFloat() < scaled - static_cast<float>(whole) ? 1 : 0);
}

void ParticleSystem::EmitAt(int count, const glm::mat4& toWorld) {
  const Color32 color = ToColor32(main.startColor);
  // The columns are where x, y and z end up: in canvas space the cone's z axis becomes y, and its
  // y becomes z.
  const glm::mat3 axes = inCanvasSpace() ? glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0))
                                         : glm::mat3(toWorld);
  // The cosine is drawn evenly between this and 1, which spreads directions evenly over the cap.
  // Angle 0 gives 1, so all fly straight; 180 gives -1, the whole sphere.
  const float cosMax = std::cos(glm::radians(std::clamp(shape.angle, 0.0f, 180.0f)));
  constexpr float kTau = 2 * std::numbers::pi_v<float>;
  for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) {
    // Uniform over the cone's cap of directions around +z; the start point in a disc across it.
    const float cosT = 1 - _random.NextFloat() * (1 - cosMax), sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = _random.NextFloat() * kTau;
    const glm::vec3 dir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    // The square root spreads start points evenly over the disc's area; a plain random radius
    // would crowd them at the centre.
    const float r = shape.radius * std::sqrt(_random.NextFloat()), psi = _random.NextFloat() * kTau;
    Particle p;
    p.position = glm::vec3(toWorld * glm::vec4(r * std::cos(psi), r * std::sin(psi), 0, 1));
    const glm::vec3 worldDir = axes * dir;
    const float len = glm::length(worldDir);
    // Normalising after the transform keeps the emitter's scale out of the speed. An axis scaled
    // to zero length leaves the particle at rest instead of dividing by zero.
    p.velocity = len > 0 ? worldDir / len * main.startSpeed : glm::vec3(0);
    p.startLifetime = p.remainingLifetime = main.startLifetime;
    p.startSize = main.startSize;
    p.startColor = color;
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const glm::vec3 gravity(0, -9.81f * main.gravityModifier, 0);
  // Survivors are packed towards the front in their old order. kept never passes the particle
  // being read, so nothing unread is overwritten, and the dead free their places under
  // maxParticles before anything is emitted.
  size_t kept = 0;
  for (Particle& p : _particles) {
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    _particles[kept++] = p;
  }
  _particles.resize(kept);
  if (!_playing) return;

  const float duration = std::max(main.duration, 1e-3f);
  const float from = _time, to = _time + dt;
  if (emission.enabled && from < duration) {
    const glm::mat4 toWorld = EmitterMatrix();
    const float rate = detail::Evaluate(emission.rateOverTime, from / duration, _random.NextFloat());
    // The rate rarely owes a whole particle per step, so the fraction carries over: at 10 per
    // second and 0.016 s steps the debt grows by 0.16, and the seventh step emits one and keeps
    // 0.12. The share is already applied here, hence no Thinned for n.
    _emitDebt += std::max(rate, 0.0f) * std::clamp(emissionShare, 0.0f, 1.0f) * dt;
    const int n = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(n);
    EmitAt(n, toWorld);
    // The window includes its start but not its end, so a burst on the border of two steps fires
    // once. With a duration of 5, a step from 4.9 to 5.1 covers 4.9 to 5, then 0 to 0.1 of the
    // next cycle.
    const auto fire = [&](float a, float b) {
      for (const Burst& burst : emission.bursts)
        if (burst.time >= a && burst.time < b) EmitAt(Thinned(burst.count), toWorld);
    };
    fire(from, std::min(to, duration));
    if (main.loop && to >= duration) fire(0, to - duration);
  }
  _time = to;
  // A system that doesn't loop stops emitting at its duration but counts as playing until its last
  // particle is gone.
  if (_time >= duration) {
    if (main.loop)
      _time = std::fmod(_time, duration);
    else if (_particles.empty())
      _playing = false;
  }
}

// The engine's "with children" forms reach every particle system below this object.
template <class Fn>
static void ForSystems(ParticleSystem* self, bool withChildren, Fn fn) {
  if (!withChildren) return fn(self);
  for (ParticleSystem* ps : self->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(this, withChildren, [](ParticleSystem* ps) {
    // Playing a running system changes nothing; a stopped one starts its cycle over, so Stop is no
    // pause.
    if (!ps->_playing) ps->_time = ps->_emitDebt = 0;
    ps->_playing = true;
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForSystems(this, withChildren, [clear](ParticleSystem* ps) {
    ps->_playing = false;
    if (clear) ps->_particles.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSystems(this, withChildren, [](ParticleSystem* ps) { ps->_particles.clear(); });
}

}  // namespace engine

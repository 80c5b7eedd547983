#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
  const size_t n = std::min(buffer.size(), _particles.size());
  std::copy_n(_particles.begin(), n, buffer.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> buffer, int count) {
  const size_t n = std::min({buffer.size(), static_cast<size_t>(std::max(count, 0)),
                             static_cast<size_t>(std::max(main.maxParticles, 0))});
  _particles.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::Emit(int count) {
  const Color32 color = ToColor32(main.startColor);
  for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) {
    Particle p;
    p.startLifetime = p.remainingLifetime = main.startLifetime;
    p.startSize = main.startSize;
    p.startColor = color;
    _particles.push_back(p);
  }
}

// The engine's "with children" forms reach every particle system below this object.
template <class Fn>
static void ForSystems(ParticleSystem* self, bool withChildren, Fn fn) {
  if (!withChildren) return fn(self);
  for (ParticleSystem* ps : self->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForSystems(this, withChildren, [](ParticleSystem* ps) { ps->_playing = true; });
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

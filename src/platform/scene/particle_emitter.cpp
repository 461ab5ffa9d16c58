/*
 * Play empties the list and fires one burst. Each Update then moves the particles, drops those
 * whose age has reached lifetime and advances the clock of the play. When that clock reaches
 * lifetime, a looping emitter fires again, and any other stops once its list is empty.
 */
#include "platform/scene/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace plat {

void ParticleEmitter::Serialize(Fields& f) {
  f("count", count)("lifetime", lifetime)("size", size)("color", color)("speed", speed)("upward", upward)(
      "gravity", gravity)("loop", loop);
  // Room for a burst from the build on, so playing the effect in a match allocates nothing (a
  // looping burst comes as the last one's particles die, so one burst is the most alive at once).
  particles_.reserve(static_cast<size_t>(std::max(count, 0)));
}

void ParticleEmitter::Burst() {
  Random& rnd = scene()->random();
  const glm::vec3 origin = gameObject()->position();
  for (int i = 0; i < count; ++i) {
    glm::vec3 d(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f));
    // Squeezes y from [-1, 1] into [2 * upward - 1, 1]: at upward 0.5, -1 becomes 0 and 1 stays 1,
    // so no particle starts downward.
    d.y = d.y * (1 - upward) + upward;
    const float len = glm::length(d);
    d = len > 0.00001f ? d / len : glm::vec3(0, 1, 0);
    particles_.push_back({origin, d * speed, 0});
  }
}

void ParticleEmitter::Play() {
  particles_.clear();
  playing_ = true;
  clock_ = 0;
  if (lifetime > 0) Burst();
}

void ParticleEmitter::Stop() {
  playing_ = false;
  particles_.clear();
  clock_ = 0;
}

// Shrinks linearly to half, not to nothing: 0.2 at birth is 0.1 at the end of life.
float ParticleEmitter::SizeOf(const Particle& p) const {
  return lifetime > 0 ? size * std::max(0.0f, 1 - 0.5f * p.age / lifetime) : 0;
}

float ParticleEmitter::AlphaOf(const Particle& p) const {
  return lifetime > 0 ? color.a * std::max(0.0f, 1 - p.age / lifetime) : 0;
}

void ParticleEmitter::Update() {
  if (!playing_) return;
  const float dt = time().deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [this](const Particle& p) { return p.age >= lifetime; }),
                   particles_.end());
  clock_ += dt;
  // With a lifetime of 0 Play emitted nothing, so the first Update ends the play here.
  if (clock_ >= lifetime) {
    if (loop && lifetime > 0) {
      clock_ = 0;
      Burst();
    } else if (particles_.empty()) {
      playing_ = false;
    }
  }
}

}  // namespace plat

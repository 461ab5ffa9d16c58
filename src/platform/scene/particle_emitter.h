// A small billboard particle system: Play releases `count` particles from the object's place,
// each flying outward at `speed` (plus `gravity`) for `lifetime` seconds while it shrinks and
// fades. The window's renderer draws the live particles as camera-facing quads of `size` in
// `color`; a headless run still moves them, so timing is the same everywhere.
#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace plat {

class ParticleEmitter final : public Component {
  BRAWLER_COMPONENT(ParticleEmitter)
 public:
  int count = 12;                  // particles per play (a burst)
  float lifetime = 0.5f;           // seconds each particle lives; also the system's duration
  float size = 0.2f;               // world units at birth
  glm::vec4 color{1, 1, 1, 1};
  float speed = 2;                 // units per second, in a random direction
  float upward = 0.5f;             // share of the direction pushed up (0: any direction)
  float gravity = 0;               // downward acceleration, units per second²
  bool loop = false;               // a looping emitter releases a new burst each lifetime

  struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;
  };

  void Serialize(Fields& f) override;

  void Play();
  void Stop();  // clears the live particles
  bool isPlaying() const { return playing_; }
  // How long one play lasts: the particles' lifetime.
  float duration() const { return lifetime; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and alpha of a particle now (it shrinks and fades over its life).
  float SizeOf(const Particle& p) const;
  float AlphaOf(const Particle& p) const;

  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  void Burst();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float clock_ = 0;
};

}  // namespace plat

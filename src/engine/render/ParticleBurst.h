#pragma once
// Bursts of short-lived particles (a spark where two tiles meet, coins flying). Emit(n) starts
// n particles at random points of the emission box (centred on the object; its size follows the
// transform's scale), each moving at a random speed in a direction within `spread` degrees
// of `direction`, pulled by `gravity`, fading from startColor to endColor over its lifetime.
// Particles live in world space on scaled time and draw as square quads of the sprite (the
// particle picture by default, else a solid square). Fire-and-forget effects set playOnAwake
// and call Destroy(obj, lifetime) on their object.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace eng {

class ParticleBurst : public Component {
 public:
  ParticleBurst();
  ~ParticleBurst() override;

  Vec2 boxSize{0, 0};                    // emission box in local units (0: from the object's position)
  float lifetime = 0.6f;                 // seconds
  float speedMin = 2, speedMax = 4;      // world units per second
  float direction = 90;                  // degrees; 90 is up
  float spread = 360;                    // the whole range of directions, centred on `direction`
  Vec2 gravity{0, 0};                    // world units per second squared
  float sizeMin = 0.2f, sizeMax = 0.2f;  // world units, side of the square
  float endSizeFactor = 1;               // size at the end of life relative to the start
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  Sprite sprite;  // empty: Sprites/UI/particle.png if present, else solid
  std::string sortingLayerName = "Game";
  int sortingOrder = 0;
  bool playOnAwake = false;
  int burstCount = 20;        // particles of the burst playOnAwake emits
  size_t maxParticles = 500;  // a burst beyond this drops the excess

  void Awake() override;
  void Start() override;
  void Update() override;

  void Emit(int count);
  void Clear() { particles_.clear(); }
  size_t aliveCount() const { return particles_.size(); }
  // Reseeds this burst's own random source (tests; otherwise drawn from Random::Global()).
  void Seed(uint64_t seed) { random_.Seed(seed); }

  struct Particle {
    Vec2 position, velocity;
    float age, lifetime, size;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  int sortingLayer() const;
  uint64_t sequence() const { return sequence_; }
  static const std::vector<ParticleBurst*>& All();

 private:
  void ResolveSprite();

  std::vector<Particle> particles_;
  Random random_;
  uint64_t sequence_;
  size_t slot_;
  bool spriteResolved_ = false;
  mutable std::string cachedLayerName_ = "Game";
  mutable int cachedLayer_ = 0;
};

}  // namespace eng

/*
 * Simulates particles on the CPU: Emit appends them in world space, Update ages and moves them,
 * and the render system reads them with ColorAt and SizeAt to build quads. Because positions are
 * already in world space, moving the object later does not drag live particles along. Live bursts
 * sit in a shared list that the render system walks for each camera.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <numbers>

#include "engine/render/Affine2.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprites.h"
#include "engine/res/Resources.h"
#include "engine/time/Time.h"

namespace eng {
namespace {

std::vector<ParticleBurst*>& Registry() {
  static std::vector<ParticleBurst*> r;
  return r;
}

constexpr const char* kDefaultSprite = "Sprites/UI/particle";

}  // namespace

// Seeding takes one number from the global generator, so creating a burst also advances that
// generator for its other users.
ParticleBurst::ParticleBurst()
    : random_(Random::Global().NextU64()), sequence_(RenderSystem::NextSequence()), slot_(Registry().size()) {
  Registry().push_back(this);
}

ParticleBurst::~ParticleBurst() {
  auto& r = Registry();
  r[slot_] = r.back();
  r[slot_]->slot_ = slot_;
  r.pop_back();
}

const std::vector<ParticleBurst*>& ParticleBurst::All() { return Registry(); }

int ParticleBurst::sortingLayer() const {
  if (sortingLayerName != cachedLayerName_) {
    cachedLayerName_ = sortingLayerName;
    cachedLayer_ = SortingLayers::IndexOf(sortingLayerName);
  }
  return cachedLayer_;
}

void ParticleBurst::ResolveSprite() {
  if (spriteResolved_) return;
  // Set before the lookup, so the default is sought once at most; a sprite assigned before the
  // first Awake or Emit is kept.
  spriteResolved_ = true;
  if (sprite.rect.w > 0 && sprite.rect.h > 0) return;
  sprite = Resources::Exists(kDefaultSprite, "png") ? Sprites::Load(kDefaultSprite) : Sprites::Solid();
  if (sprite.rect.w <= 0) sprite = Sprites::Solid();
}

void ParticleBurst::Awake() {
  particles_.reserve(maxParticles);
  ResolveSprite();
}

void ParticleBurst::Start() {
  if (playOnAwake) Emit(burstCount);
}

void ParticleBurst::Emit(int count) {
  if (count <= 0 || !gameObject()) return;
  ResolveSprite();
  // Covers an Emit that comes before Awake and a maxParticles raised since.
  if (particles_.capacity() < maxParticles) particles_.reserve(maxParticles);
  const Affine2 world = Affine2::World(*gameObject());
  // The floor keeps age / lifetime in ColorAt and SizeAt from dividing by zero.
  const float life = std::max(lifetime, 1e-3f);
  // Live particles count towards the cap: with 490 alive and a cap of 500, Emit(20) adds 10.
  for (int i = 0; i < count && particles_.size() < maxParticles; ++i) {
    // The order of the random draws (x, y, direction, speed, size) decides what a given seed
    // produces; reordering them changes seeded bursts.
    const Vec2 local{(random_.Value() - 0.5f) * boxSize.x, (random_.Value() - 0.5f) * boxSize.y};
    const float deg = direction + (random_.Value() - 0.5f) * spread;
    const float rad = deg * std::numbers::pi_v<float> / 180.f;
    const float speed = random_.Range(speedMin, speedMax);
    Particle p;
    p.position = world(local);
    p.velocity = {std::cos(rad) * speed, std::sin(rad) * speed};
    p.age = 0;
    p.lifetime = life;
    p.size = random_.Range(sizeMin, sizeMax);
    particles_.push_back(p);
  }
}

void ParticleBurst::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0 || particles_.empty()) return;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and `i` stays put, so the moved one still gets its step
      // this frame.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
}

Color ParticleBurst::ColorAt(const Particle& p) const {
  return Lerp(startColor, endColor, Clamp01(p.age / p.lifetime));
}

float ParticleBurst::SizeAt(const Particle& p) const {
  // With size 0.2 and endSizeFactor 0.5, a particle halfway through its life measures 0.2 * 0.75 =
  // 0.15.
  return p.size * Lerp(1.f, endSizeFactor, Clamp01(p.age / p.lifetime));
}

}  // namespace eng

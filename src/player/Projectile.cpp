#include "player/Projectile.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "player/SimpleProjectile.h"

using namespace engine;

namespace {
constexpr float kRadarDelay = 0.3f;  // seconds after the launch before a homing dart looks around
}

void Projectile::Declare(TypeBuilder<Projectile>& t) {
  t.Field("Speed", &Projectile::Speed);
  t.Field("Damage", &Projectile::Damage);
  t.Field("LayerCollision", &Projectile::LayerCollision);
  t.Field("radarRadius", &Projectile::radarRadius).Min(0);
  t.Op("SetUseRadarDelay", &Projectile::SetUseRadarDelay);
}

void Projectile::Initialize(SceneObject* owner, Vec2 direction, Vec2 initialVelocity, bool powerBullet,
                            bool _isUseRadar, int damage, float speed) {
  isPower = powerBullet;
  if (damage >= 0) Damage = damage;
  if (speed > 0) {
    if (!newSpeed) originalSpeed = Speed;  // a reused dart still remembers its template's speed
    Speed = speed;
    newSpeed = true;
  } else if (newSpeed) {
    Speed = originalSpeed;
    newSpeed = false;
  }
  const Vec3 euler = gameObject().localEulerAngles();
  gameObject().SetLocalEulerAngles({euler.x, euler.y, std::atan2(direction.y, direction.x) * kRad2Deg});
  owner_.Set(owner);
  isUseRadar = false;
  // Timed by scene time rather than a delayed call: the launcher initialises the bullet before it is
  // active, when no delayed call can be started on it.
  radarAt_ = _isUseRadar ? Time::time() + kRadarDelay : -1;
  direction_ = direction;
  initialVelocity_ = initialVelocity;
  OnInitialized();
}

void Projectile::Reflect(LayerMask alsoTouch) {
  Speed = -Speed;
  LayerCollision.value |= alsoTouch.value;
  reflected_ = !reflected_;
}

void Projectile::Awake() {
  madeLayerCollision_ = LayerCollision;
}

void Projectile::OnDisable() {
  LayerCollision = madeLayerCollision_;
  if (reflected_) Speed = -Speed;
  reflected_ = false;
}

// A pooled bullet is placed before it is activated, so its sweep starts at the launch point, not where
// its previous life ended.
void Projectile::OnEnable() {
  lastPosition = gameObject().position().xy();
}

void Projectile::Start() {
  lastPosition = gameObject().position().xy();
}

void Projectile::Update() {
  CheckContacts();
}

void Projectile::LateUpdate() {
  lastPosition = gameObject().position().xy();
}

void Projectile::StartRadarWhenDue() {
  if (radarAt_ >= 0 && Time::time() >= radarAt_ - 1e-6) {
    radarAt_ = -1;
    SetUseRadarDelay();
  }
}

bool Projectile::InPlay() const {
  return gameObject().activeInHierarchy();
}

void Projectile::CheckContacts() {
  StartRadarWhenDue();
  Physics::LinecastAll(lastPosition, gameObject().position().xy(), LayerCollision, hits_);
  for (const RaycastHit2D& hit : hits_) {
    if (!InPlay()) return;
    if (hit.object == object()) continue;  // its own collider, which other bullets and swords hit
    ContactTarget(hit);
  }
}

void Projectile::ContactTarget(const RaycastHit2D& hit) {
  SceneObject& other = *hit.object;
  if (auto* bullet = other.GetComponent<SimpleProjectile>(); bullet && bullet->Owner() == Owner()) {
    OnCollideOwner();
    return;
  }
  auto* damageable = other.GetComponent<ICanTakeDamage>();
  if (damageable && !other.GetComponent<Projectile>())
    OnCollideTakeDamage(hit, *damageable);
  else
    OnCollideOther(hit);
}

void Projectile::Deactivate() {
  if (gameObject().parent()) gameObject().SetParent(nullptr, true);
  gameObject().SetActive(false);
}

INKBLADE_COMPONENT(Projectile)

/*
 * Both spawners fire from OnEnable and then switch their own object off, so one activation is one
 * volley and activating again fires another. The settings must therefore be in place before the
 * object is activated. Launch does the work for both: it takes a bullet from the pool, aims it and
 * only then activates it.
 */
#include "player/BulletSpawners.h"

#include <cmath>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "player/Projectile.h"
#include "player/TemplateKinds.h"

using namespace engine;

namespace {

/// One bullet of `projectile` from `spawner`'s position at `degrees`, fired by the spawner.
void Launch(Component& spawner, const ObjectTemplate* projectile, float degrees, int damage, float speed) {
  if (!projectile) {
    Log::Error("'" + spawner.gameObject().Path() + "': field 'projectile' must be set; no bullet is fired");
    return;
  }
  // Spawned inactive, so that Initialize has set the direction, damage and speed before the
  // bullet's OnEnable runs.
  SceneObject* shot = Pool::Spawn(*projectile, spawner.gameObject().position(), false);
  if (!shot) return;
  auto* bullet = shot->GetComponent<Projectile>();
  if (!bullet) {
    Log::Error("'" + spawner.gameObject().Path() + "': the template of field 'projectile' has no Projectile");
    return;
  }
  const float a = degrees * kDeg2Rad;
  // The angle becomes a unit vector, with the speed passed separately: 0 degrees gives {1, 0} and
  // 90 gives {0, 1}.
  bullet->Initialize(&spawner.gameObject(), {std::cos(a), std::sin(a)}, {0, 0}, false, false, damage, speed);
  shot->SetActive(true);
}

}  // namespace

void SpreadBullet::Declare(TypeBuilder<SpreadBullet>& t) {
  t.Field("numberBullet", &SpreadBullet::numberBullet).Min(0);
  t.Field("damagePerBullet", &SpreadBullet::damagePerBullet);
  t.Field("projectile", &SpreadBullet::projectile);
  t.Field("bulletSpeed", &SpreadBullet::bulletSpeed);
}

std::string SpreadBullet::DataProblem() const {
  return KindProblem<Projectile>("projectile", projectile, "Projectile");
}

void SpreadBullet::OnEnable() {
  // The bullets share a full circle evenly: eight are 45 degrees apart, from 0 to 315, so none
  // doubles the first at 360. With a count of 0 the loop body, and with it the division, is not
  // reached.
  for (int i = 0; i < numberBullet; ++i)
    Launch(*this, projectile, 360.f / float(numberBullet) * float(i), damagePerBullet, bulletSpeed);
  gameObject().SetActive(false);
}

void TornadoBullet::Declare(TypeBuilder<TornadoBullet>& t) {
  t.Field("TA_twoDirection", &TornadoBullet::TA_twoDirection);
  t.Field("damagePerBullet", &TornadoBullet::damagePerBullet);
  t.Field("projectile", &TornadoBullet::projectile);
  t.Field("bulletSpeed", &TornadoBullet::bulletSpeed);
  t.Field("sound", &TornadoBullet::sound);
}

// Call this while the object is still inactive, since OnEnable uses the values at once. The
// projectile and the sound stay as set in the data.
void TornadoBullet::Init(bool _TA_twoDirection, int _damagePerBullet, float _bulletSpeed) {
  TA_twoDirection = _TA_twoDirection;
  damagePerBullet = _damagePerBullet;
  bulletSpeed = _bulletSpeed;
}

std::string TornadoBullet::DataProblem() const {
  return KindProblem<Projectile>("projectile", projectile, "Projectile");
}

void TornadoBullet::OnEnable() {
  SoundManager::PlaySfx(sound);
  Launch(*this, projectile, 0, damagePerBullet, bulletSpeed);
  // The second bullet flies the opposite way, with the same damage and speed.
  if (TA_twoDirection) Launch(*this, projectile, 180, damagePerBullet, bulletSpeed);
  gameObject().SetActive(false);
}

INKBLADE_COMPONENT(SpreadBullet)
INKBLADE_COMPONENT(TornadoBullet)

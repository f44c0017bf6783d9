/*
 * Builds a row of bullets and releases them together. Start creates the row from the current
 * settings and keeps it in bullets, so Init has to come before Start to shape it; Action then
 * launches what is left of the row.
 */
#include "enemies/FallingProjectileBullet.h"

#include "enemies/FallingProjectileBulletBullet.h"
#include "engine/object/Object.h"

using namespace engine;

void FallingProjectileBullet::Declare(TypeBuilder<FallingProjectileBullet>& t) {
  t.Field("bullet", &FallingProjectileBullet::bullet);
  t.Field("speed", &FallingProjectileBullet::speed);
  t.Field("delay", &FallingProjectileBullet::delay).Min(0);
  t.Field("space", &FallingProjectileBullet::space);
  t.Field("numberBullet", &FallingProjectileBullet::numberBullet).Min(0);
  t.Op("Action", &FallingProjectileBullet::Action);
}

void FallingProjectileBullet::Init(int _numberBullet, float _delay, float _speed, float _space) {
  numberBullet = _numberBullet;
  delay = _delay;
  speed = _speed;
  space = _space;
}

void FallingProjectileBullet::Start() {
  // Four bullets 1.5 apart move this object by -2.25, and the bullets stand at -2.25, -0.75, 0.75
  // and 2.25 from the original place.
  gameObject().Translate({-0.5f * space * float(numberBullet - 1), 0, 0});  // the row is centred
  bullets.clear();
  if (bullet) {
    const Vec3 first = gameObject().position();
    for (int i = 0; i < numberBullet; ++i)
      if (SceneObject* b = Instantiate(*bullet, first + Vec3{space * float(i), 0, 0}, {0, 0, 0}))
        bullets.emplace_back(b);
  }
  Invoke("Action", delay);
}

void FallingProjectileBullet::Action() {
  // The volley passes itself as owner, by which its bullets know each other.
  for (const ObjectRef& b : bullets)
    if (SceneObject* o = b.get())
      if (auto* fall = o->GetComponent<FallingProjectileBulletBullet>()) fall->Action({0, -1}, speed, &gameObject());
}

INKBLADE_COMPONENT(FallingProjectileBullet)

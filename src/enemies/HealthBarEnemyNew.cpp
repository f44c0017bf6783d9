/*
 * Keeps a two-sprite bar placed over an object and visible only around health changes. CreateFor
 * instantiates the template and passes the target to Init, and Update then copies the target's
 * position plus the offset. Start saves the designed colours before making both sprites
 * transparent. UpdateValue and HideBar fade to and from those saved colours, so they rely on Start
 * having run.
 */
#include "enemies/HealthBarEnemyNew.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "engine/render/Effects.h"

using namespace engine;

namespace {
Color Transparent(Color c) {
  c.a = 0;
  return c;
}
}  // namespace

void HealthBarEnemyNew::Declare(TypeBuilder<HealthBarEnemyNew>& t) {
  t.Field("healthBar", &HealthBarEnemyNew::healthBar).NotNull();
  t.Field("showTime", &HealthBarEnemyNew::showTime).Min(0);
  t.Field("hideSpeed", &HealthBarEnemyNew::hideSpeed).Min(0);
  t.Field("backgroundImage", &HealthBarEnemyNew::backgroundImage).NotNull();
  t.Field("barImage", &HealthBarEnemyNew::barImage).NotNull();
  t.Op("HideBar", &HealthBarEnemyNew::HideBar);
}

HealthBarEnemyNew* HealthBarEnemyNew::CreateFor(SceneObject& followed, Vec2 offset) {
  const ObjectTemplate* bar = Templates::Get("HealthBar");
  if (!bar) return nullptr;
  const Vec3 at{offset.x, offset.y, 0};
  SceneObject* copy = Instantiate(*bar, at);
  HealthBarEnemyNew* made = copy ? copy->GetComponent<HealthBarEnemyNew>() : nullptr;
  if (made) made->Init(followed, at);
  return made;
}

void HealthBarEnemyNew::Init(SceneObject& followed, Vec3 offsetFromTarget) {
  target = &followed;
  offset = offsetFromTarget;
  // Makes the next Update place the bar even if the new target's version happens to equal the
  // stored one.
  hadTarget_ = false;
}

void HealthBarEnemyNew::Start() {
  SetFraction(1);
  if (backgroundImage) {
    oriBGImage = backgroundImage->color;
    backgroundImage->color = Transparent(oriBGImage);
  }
  if (barImage) {
    oriBarImage = barImage->color;
    barImage->color = Transparent(oriBarImage);
  }
}

// Follows only when the target has moved; a bar whose enemy is gone goes with it.
void HealthBarEnemyNew::Update() {
  SceneObject* followed = target.get();
  if (!followed) {
    // Only a bar that has followed something removes itself; one that never had a target just
    // waits.
    if (hadTarget_) Destroy(gameObject());
    return;
  }
  if (hadTarget_ && followed->transformVersion() == followedVersion_) return;
  hadTarget_ = true;
  followedVersion_ = followed->transformVersion();
  gameObject().SetPosition(followed->position() + offset);
}

void HealthBarEnemyNew::SetFraction(float fraction) {
  if (SceneObject* bar = healthBar.get()) bar->SetLocalScale({fraction, bar->localScale().y, 0});
}

void HealthBarEnemyNew::UpdateValue(float fraction) {
  // Drops the HideBar left pending by an earlier change. With showTime 1, changes at 0 s and 0.8 s
  // keep the bar up until 1.8 s, not 1 s.
  CancelInvoke();
  if (backgroundImage) SpriteFade::FadeSprite(*backgroundImage, oriBGImage, 0);
  if (barImage) SpriteFade::FadeSprite(*barImage, oriBarImage, 0);
  fraction = std::max(fraction, 0.f);
  SetFraction(fraction);
  if (fraction > 0)
    Invoke("HideBar", showTime);
  else
    Destroy(gameObject());
}

void HealthBarEnemyNew::HideBar() {
  if (backgroundImage) SpriteFade::FadeSprite(*backgroundImage, Transparent(oriBGImage), hideSpeed);
  if (barImage) SpriteFade::FadeSprite(*barImage, Transparent(oriBarImage), hideSpeed);
}

INKBLADE_COMPONENT(HealthBarEnemyNew)

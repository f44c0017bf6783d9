/*
 * Puts a platform under the control of a lever that can be hit. Awake claims the platform through
 * isManualControl, which makes its Play do nothing, and hands over the starting isStop. After that
 * the lever's own flag leads: each hit flips it and copies it to the platform.
 */
#include "world/PlatformControllerSwitcher.h"

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"

using namespace engine;

void PlatformControllerSwitcher::Declare(TypeBuilder<PlatformControllerSwitcher>& t) {
  t.Field("sound", &PlatformControllerSwitcher::sound);
  t.Field("targetControl", &PlatformControllerSwitcher::targetControl);
  t.Field("isStop", &PlatformControllerSwitcher::isStop);
  t.Field("anim", &PlatformControllerSwitcher::anim);
}

void PlatformControllerSwitcher::Awake() {
  if (!anim) anim = gameObject().GetComponent<Animator>();
  PlatformControllerNEW* target = targetControl.get();
  if (!target) {
    Log::Error("PlatformControllerSwitcher on '" + gameObject().Path() +
               "': field 'targetControl' names no PlatformControllerNEW; the lever moves nothing");
    return;
  }
  target->isManualControl = true;  // its own start never sets it off
  target->isStop = isStop;
}

void PlatformControllerSwitcher::TakeDamage(int, Vec2, SceneObject*, Vec3) {
  isStop = !isStop;
  if (PlatformControllerNEW* target = targetControl.get()) target->isStop = isStop;
  // The animation flag is the opposite of isStop: starting from true, the first hit gives false
  // and shows the lever open.
  if (anim) anim->SetBool("open", !isStop);  // only on hits
  SoundManager::PlaySfx(sound);
}

INKBLADE_COMPONENT(PlatformControllerSwitcher)

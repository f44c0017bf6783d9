/*
 * Steps through a list of platforms on a timer, with two of them shown at once. Update counts down
 * and moves current on, wrapping at the end, and Show applies the result.
 */
#include "world/ShowHidePlatformer.h"

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"

using namespace engine;

void ShowHidePlatformer::Declare(TypeBuilder<ShowHidePlatformer>& t) {
  t.Field("sound", &ShowHidePlatformer::sound);
  t.Field("platformers", &ShowHidePlatformer::platformers);
  t.Field("showTime", &ShowHidePlatformer::showTime).Min(0);
  t.Field("ASource", &ShowHidePlatformer::ASource);
  t.Field("isStop", &ShowHidePlatformer::isStop);
}

void ShowHidePlatformer::Start() {
  timer = showTime;
  current = 0;
  Show(0);
}

void ShowHidePlatformer::Update() {
  if (isStop || platformers.empty()) return;
  if (timer > 0) {
    timer -= Time::deltaTime();
    // The frame that brings the timer to zero ends here; the switch follows on the next one.
    return;
  }
  timer = showTime;
  current = (current + 1) % int(platformers.size());
  Show(current);
}

void ShowHidePlatformer::Show(int index) {
  const int count = int(platformers.size());
  if (count == 0) return;
  for (const ObjectRef& p : platformers)
    if (SceneObject* o = p.get()) o->SetActive(false);
  auto show = [&](int i) {
    if (SceneObject* o = platformers[std::size_t(i)].get()) o->SetActive(true);
  };
  show(index);
  if (AudioSource* source = ASource.get()) source->PlayOneShot(sound, 1);
  // The neighbour before index 0 is the last entry: with three platforms, index 0 shows 0 and 2. A
  // single platform is its own neighbour.
  show(index == 0 ? count - 1 : index - 1);
}

INKBLADE_COMPONENT(ShowHidePlatformer)

/*
 * Sends the player or another object to whichever of two ends the caller is not at. Each end's
 * trigger passes in its own position, and the pair compares that with its first end to choose the
 * destination. For this to work, Start first links the ends back to the pair.
 */
#include "world/Teleport.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"
#include "world/TeleportPoint.h"

using namespace engine;

namespace {
constexpr float kSamePlace = 1e-10f;  // squared distance under which two places are one
}

void Teleport::Declare(TypeBuilder<Teleport>& t) {
  t.Field("position1", &Teleport::position1);
  t.Field("position2", &Teleport::position2);
  t.Field("teleportTimer", &Teleport::teleportTimer).Min(0);
  t.Field("sound", &Teleport::sound);
}

const ObjectRef& Teleport::OtherEnd(Vec3 currentPos) const {
  const SceneObject* first = position1.get();
  // The margin is 0.00001 units, so callers must pass an end's own position. Any other place, such
  // as the player's, counts as not at the first end and leads to position1.
  const bool atFirst = first && (first->position() - currentPos).SqrLength() < kSamePlace;
  return atFirst ? position2 : position1;
}

std::string Teleport::DataProblem() const {
  if (!position1) return "Teleport.position1: the pair needs its first end";
  if (!position2) return "Teleport.position2: the pair needs its second end, the destination";
  if (position1.get() == position2.get()) return "Teleport.position2: both ends are the same object";
  return {};
}

void Teleport::Start() {
  for (const ObjectRef* end : {&position1, &position2})
    if (SceneObject* o = end->get())
      if (auto* point = o->GetComponent<TeleportPoint>(); point && !point->Teleport) point->Teleport = Ref<Teleport>(this);
  // A level may point an end at a placed exit instead of the pair's own.
  for (TeleportPoint* own : gameObject().GetComponentsInChildren<TeleportPoint>()) {
    SceneObject& o = own->gameObject();
    if (&o != position1.get() && &o != position2.get()) o.SetActive(false);
  }
}

void Teleport::TeleportPlayer(Vec3 currentPos) {
  SoundManager::PlaySfx(sound);
  const GameManager* gm = GameManager::Instance.get();
  if (::Player* player = gm ? gm->Player.get() : nullptr) player->Teleport(OtherEnd(currentPos), teleportTimer);
}

void Teleport::TeleportObj(Vec3 currentPos, SceneObject& obj) {
  SoundManager::PlaySfx(sound);
  // Arriving at the far end can bring a second call for the same object. That call only clears the
  // memory; without it the object would bounce straight back.
  if (lastObj.get() == &obj) {
    lastObj = {};
    return;
  }
  lastObj = ObjectRef(&obj);
  if (const SceneObject* to = OtherEnd(currentPos).get()) obj.SetPosition(to->position());
}

INKBLADE_COMPONENT(Teleport)

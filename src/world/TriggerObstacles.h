#pragma once
// Dormant hazards woken the first time the player passes: the behaviours of the targets are switched
// off when the level is made (and the targets hidden, unless told otherwise) and switched on at the
// player's first contact; their pictures and colliders stay as authored.
#include <vector>

#include "engine/object/ObjectRef.h"
#include "world/TriggerEvent.h"

class TriggerObstacles : public TriggerEvent {
 public:
  std::vector<engine::ObjectRef> targets;
  bool disableTargetOnStart = true;
  std::vector<engine::Ref<engine::Component>> listMono;
  bool isWorked = false;

  void Awake() override;
  void OnContactPlayer() override;
  static void Declare(engine::TypeBuilder<TriggerObstacles>& t);
};

#pragma once
// One end of a teleport pair: the player walking into its trigger is sent to the other end.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "world/Teleport.h"

class TeleportPoint : public engine::Component {
 public:
  engine::Ref<::Teleport> Teleport;  ///< the pair this end belongs to (the pair sets it when left empty)

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<TeleportPoint>& t) { t.Field("Teleport", &TeleportPoint::Teleport); }
};

#pragma once
// Something the player sets off by walking into its trigger. This base does nothing when touched; the
// kinds of trigger build on it.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "player/PlayerContacts.h"

class TriggerEvent : public engine::Component, public IPlayerContact {
 public:
  void OnContactPlayer() override {}
  static void Declare(engine::TypeBuilder<TriggerEvent>& t) {
    t.Op("OnContactPlayer", &TriggerEvent::OnContactPlayer);
  }
};

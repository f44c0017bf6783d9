#pragma once
// The panel telling the player the coins do not suffice for a purchase.
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class NotEnoughCoins : public engine::Component, public engine::HasInstance<NotEnoughCoins> {
 public:
  engine::ObjectRef Panel;
  void ShowUp();
  void Close();
  void Awake() override { Instance = this; }
  void Start() override { Close(); }
  static void Declare(engine::TypeBuilder<NotEnoughCoins>& t);
};

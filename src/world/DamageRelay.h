#pragma once
// A hit area on a child object: the blows it takes go to the owner above it. A piece that is solid
// ground for the player (a treasure box) stands on the platform layer, which attacks do not look at;
// its hit area on the enemies' layer lets a sword or a dart reach it.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class DamageRelay : public engine::Component, public ICanTakeDamage {
 public:
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  static void Declare(engine::TypeBuilder<DamageRelay>&) {}
};

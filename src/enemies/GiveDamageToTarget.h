#pragma once
// Contact damage of a trigger area (a spiked enemy, a boss's body, a hazard it leaves): hurts a target on
// targetLayer that stays in it and pushes the player away, then re-arms after damageRate (or stays spent
// until it is activated again, without repeatDamage). With FallTo it hurts only a player coming down
// onto it, so the player can jump up through it from below.
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class Player;

enum class DEALDAMAGETOPLAYER : int { Contact = 0, FallTo = 1 };

class GiveDamageToTarget : public engine::Component {
 public:
  DEALDAMAGETOPLAYER deadDamageToPlayer = DEALDAMAGETOPLAYER::Contact;
  engine::ObjectRef Owner;  ///< blamed for the hit; this object when unset
  int Damage = 20;          ///< 0 turns the damager off
  engine::LayerMask targetLayer;
  engine::Vec2 pushTargetForce;  ///< push given to the player, units per second
  bool repeatDamage = true;
  float damageRate = 0.1f;  ///< seconds until it re-arms after a hit
  bool isWorked = false;    ///< spent: a hit was given and it has not re-armed yet

  void ReArm() { isWorked = false; }

  void OnEnable() override { isWorked = false; }
  void OnTriggerStay2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<GiveDamageToTarget>& t);

 private:
  void Push(Player& player, float verticalSpeed) const;
};

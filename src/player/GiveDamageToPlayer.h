#pragma once
// Contact damage carried by enemies and hazards with a trigger area: hurts and pushes a player that stays
// in the trigger, or, when the object can be stomped, bounces a player coming from above and takes the
// stomp's damage itself.
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class GiveDamageToPlayer : public engine::Component {
 public:
  bool isDestroyWhenHitPlayer = false;                ///< destroy this object after it has hurt the player
  const engine::ObjectTemplate* DestroyFx = nullptr;  ///< instantiated here when it destroys itself
  int DamageToPlayer = 35;                            ///< damage per side hit; 0 disables side damage
  float rateDamage = 0.02f;                           ///< least seconds between two hits
  engine::Vec2 pushPlayerBack{8, 5};                  ///< push on a side hit, units per second
  float nextDamage = 0;                               ///< scaled time of the last hit, seconds
  bool canBeKillOnHead = false;                       ///< the player can stomp this object
  engine::Vec2 pushPlayerBeJumpOn{0, 6};              ///< bounce given to a stomping player
  int damageOnHead = 0;                               ///< damage this object takes from a stomp
  engine::ObjectRef headPoint;  ///< above this height the player counts as on top; this object when empty

  void OnTriggerStay2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<GiveDamageToPlayer>& t);
};

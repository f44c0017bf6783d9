#pragma once
// The close-range swing of a configurable enemy: a ray ahead decides whether the player is in reach, the
// swing animation's blow frame (Check4Hit) hurts what stands in the circle around meleePoint, and the end
// of the swing (EndCheck4Hit) lets the enemy attack again a second later.
#include <vector>

#include "enemies/EnemyAttackParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class EnemyMeleeAttack : public engine::Component, public IEnemyMeleeAttack {
 public:
  using Clip = const engine::AudioClip*;

  engine::LayerMask targetPlayer;
  engine::ObjectRef checkPoint;  ///< origin of the reach ray; this object when unset
  engine::ObjectRef meleePoint;  ///< centre of the hit circle; this object when unset
  float detectDistance = 1;
  float meleeRate = 1;  ///< least seconds between two swings
  float lastShoot = 0;  ///< game time of the last swing
  engine::ObjectRef meleeObject;  ///< the weapon shown only while the enemy fights in melee
  float meleeAttackZone = 0.7f;
  int meleeDamage = 20;
  std::vector<Clip> soundAttacks;
  int swings = 0;  ///< blows struck

  bool AllowAction() override;
  bool CheckPlayer(bool isFacingRight) override;
  void Action() override;
  bool isAttacking() const override { return isAttacking_; }
  void Check4Hit() override;
  void EndCheck4Hit() override;
  engine::SceneObject* MeleeObj() const override { return meleeObject.get(); }
  void EndAttack() { isAttacking_ = false; }

  static void Declare(engine::TypeBuilder<EnemyMeleeAttack>& t);

 private:
  bool isAttacking_ = false;
};

#pragma once
// Self-destruction: once armed by its enemy's attack, it watches a circle around checkPoint; when the
// player steps in, the enemy stops, blinks and hisses for delayBlowUp seconds, then leaves its bomb
// (a Miner that explodes at once) and dies in the blast. A bomber killed beforehand blows up too.
#include "core/CheckedData.h"
#include "enemies/EnemyAttackParts.h"
#include "enemies/EnemyCompanions.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class Enemy;

class EnemyBomberAttack : public engine::Component,
                          public IEnemyBomberAttack,
                          public IBomberBlowUp,
                          public ICheckedData {
 public:
  engine::LayerMask targetPlayer;
  engine::ObjectRef checkPoint;  ///< centre of the trigger circle; this object when unset
  float checkRadius = 2;
  const engine::ObjectTemplate* enemyBomb = nullptr;  ///< a Miner template: the blast left behind
  int damageMax = 100;
  float damageRadius = 5;
  float delayBlowUp = 1;  ///< the fuse, seconds
  const engine::AudioClip* soundActiveBomb = nullptr;

  bool allowCheckTarget = false;
  bool isBlowingUp = false, isBlewUp = false;
  engine::Ref<Enemy> ownerEnemy;

  void Attack() override { allowCheckTarget = true; }
  void BlowUp() override;

  std::string DataProblem() const override;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<EnemyBomberAttack>& t);

 private:
  engine::Task FuseSequence();
  void Explode();
};

#pragma once
// Calls minions onto the ground in front of the enemy, one per call animation (its CallMinion event),
// no more than numberMinionMax alive at once, with a random pause between calls. A call that finds no
// ground under the chosen point tries again a moment later.
#include <vector>

#include "enemies/EnemyAttackParts.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class EnemyCallMinion : public engine::Component, public IEnemyCallMinion {
 public:
  const engine::ObjectTemplate* minion = nullptr;
  engine::LayerMask layerAsGround;
  float delayCallMin = 3, delayCallMax = 6;  ///< seconds between calls
  float distanceMin = 1, distanceMax = 3;    ///< how far ahead a minion appears
  int numberMinionMax = 3;                   ///< living minions allowed

  float lastCallTime = 0;
  bool isSpawning = false;
  float delaySpawn = 0;  ///< the current pause, drawn after each call
  std::vector<engine::ObjectRef> listEnemy;  ///< the minions called so far
  int minionsCalled = 0;

  int numberEnemyLive() const;
  bool CanCallMinion() override;
  void CallMinion(bool isFacingRight) override;
  void CallFacingRight() { CallMinion(true); }
  void CallFacingLeft() { CallMinion(false); }

  void Start() override;
  static void Declare(engine::TypeBuilder<EnemyCallMinion>& t);

 private:
  void DrawPause();
};

#pragma once
// The drop table of an enemy: when it dies it tosses out pickups, some by chance and some always. The
// dropped pickups fly out and fall (ItemType::Init), and can be taken once they come down.
#include <string>
#include <vector>

#include "core/CheckedData.h"
#include "enemies/EnemyCompanions.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class EnemySpawnItem : public engine::Component, public ISpawnItem, public ICheckedData {
 public:
  using Template = const engine::ObjectTemplate*;
  bool useSpawn = true;
  int spawnNumber = 1;                     ///< rolls for a chance drop
  float chanceSpawn = 0.5f;                ///< probability of a drop per roll, 0..1
  std::vector<Template> randomChanceItem;  ///< pickups; one is picked per successful roll
  bool useForceSpawnItem = true;
  std::vector<Template> forceSpawnRandomItem;  ///< pickups; one of them always drops
  Template forceSpawnObj = nullptr;            ///< any object, always created as well
  const engine::AudioClip* sound = nullptr;
  engine::Vec2 localOffset{0, 1};  ///< where drops appear, from the owner
  engine::Vec2 spawnForce{0, 3};   ///< toss of each dropped pickup

  void SpawnItem() override;
  std::string DataProblem() const override;
  static void Declare(engine::TypeBuilder<EnemySpawnItem>& t);

 private:
  void Drop(Template item, engine::Vec3 at) const;
};

#pragma once
// A block the player bumps from below. Each bump hands out one treasure picked at random and throws off
// (and kills) the enemies standing on it; after `maxHit` bumps it breaks, or, when `Rocky`, stays as a
// solid spent block. It is also the falling block that ground enemies cannot survive (IBlock).
#include <vector>

#include "core/BlockMarker.h"
#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DamageInterfaces.h"
#include "player/PlayerContacts.h"

class Block : public engine::Component,
              public IBlock,
              public IHeadBump,
              public ICanTakeDamage,
              public ICheckedData {
 public:
  enum class BlockTyle : int { Destroyable = 0, Rocky = 1 };

  BlockTyle blockTyle = BlockTyle::Destroyable;
  int maxHit = 1;                   ///< bumps it takes
  float pushEnemyUp = 7;            ///< upward knock given to the enemies on top
  float sizeDetectEnemies = 0.25f;  ///< radius of the enemies-on-top check, round `spawnPoint`
  const engine::ObjectTemplate* DestroyEffect = nullptr;
  std::vector<const engine::ObjectTemplate*> Treasure;  ///< one is picked at random per bump
  engine::ObjectRef spawnPoint;  ///< where treasure appears and enemies on top are looked for
  const engine::Sprite* imageBlockStatic = nullptr;  ///< the spent look of a rocky block
  const engine::AudioClip* soundDestroy = nullptr;
  float soundDestroyVolume = 0.5f;
  const engine::AudioClip* soundSpawn = nullptr;
  float soundSpawnVolume = 0.5f;

  int currentHitLeft = 0;
  bool isWaitNextHit = false;

  void BoxHit() override;
  /// Attacks do not break a block: only bumps from below count.
  void TakeDamage(int, engine::Vec2, engine::SceneObject*, engine::Vec3) override {}
  /// Treasure needs a place to appear.
  std::string DataProblem() const override;

  void Awake() override;
  void Start() override;
  static void Declare(engine::TypeBuilder<Block>& t);

 private:
  engine::Task Bump();
  engine::Vec3 SpawnAt() const;
  /// The picked treasure, placed; false when the list gave none.
  bool GiveTreasure();
  void KillEnemiesOnTop();
  void Spend(bool gaveTreasure);

  engine::Ref<engine::Animator> anim_;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
};

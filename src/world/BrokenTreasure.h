#pragma once
// A treasure box: a bump from below or any blow breaks it, once. Its item dropper (an EnemySpawnItem on
// the same object) hands out what is inside; then it is gone, or shows its broken look and stays.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "player/DamageInterfaces.h"
#include "player/PlayerContacts.h"

class BrokenTreasure : public engine::Component, public IHeadBump, public ICanTakeDamage {
 public:
  enum class BlockTyle : int { Destroyable = 0, ChangeSprite = 1 };

  BlockTyle blockTyle = BlockTyle::Destroyable;
  const engine::Sprite* changeSprite = nullptr;  ///< the broken look of a `ChangeSprite` box
  const engine::ObjectTemplate* destroyFX = nullptr;
  float volume = 0.6f;
  const engine::AudioClip* sound = nullptr;
  bool isWorked = false;

  /// The player's head bumped it: it breaks and the player's jump ends at it.
  void BoxHit() override;
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  /// Breaks it as if the player had hit it.
  void DestroyAndGivePlayerProp();

  static void Declare(engine::TypeBuilder<BrokenTreasure>& t);

 private:
  void Break();
};

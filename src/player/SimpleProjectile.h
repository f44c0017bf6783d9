#pragma once
// The straight or homing bullet: the player's darts, the special shot and many enemies' shots. It flies
// along its own x axis; a homing one searches a circle ahead of it, then chases what it found and is
// destroyed when that target is lost. It ends after timeToLive seconds, on something it cannot pierce,
// or when struck. A power dart leaves an explosion where it ends.
#include <optional>
#include <vector>

#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Template.h"
#include "player/Projectile.h"

class SimpleProjectile : public Projectile, public ICanTakeDamage, public ICheckedData {
 public:
  using Clip = const engine::AudioClip*;
  using Template = const engine::ObjectTemplate*;

  // --- designer-set ------------------------------------------------------------------------------
  bool killMultipleTarget = false;     ///< pierces: hurts everything on its path
  Template DestroyEffect = nullptr;    ///< placed where it ends
  int pointToGivePlayer = 0;           ///< points for the player when a player's dart destroys this one
  float timeToLive = 2;                ///< seconds
  Template newBulletEffect = nullptr;  ///< a Grenade template: the blast a power dart leaves
  Clip soundHitEnemy = nullptr, soundHitNothing = nullptr;

  // --- run-time state ----------------------------------------------------------------------------
  float timeLiveCounter = 0;
  bool isDestroy = false;

  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;

  std::string DataProblem() const override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<SimpleProjectile>& t);

 protected:
  void OnCollideTakeDamage(const engine::RaycastHit2D& hit, ICanTakeDamage& victim) override;
  void OnCollideOther(const engine::RaycastHit2D& hit) override;

 private:
  void Search();
  /// Moves towards the target; false when the target is gone.
  bool Home(float dt);
  void FlyStraight(float dt);
  void DestroyProjectile();
  /// A piercing dart hurts each thing once, however many frames it takes to pass through it.
  bool PiercedAlready(const engine::SceneObject& victim);

  std::vector<engine::Collider2D*> found_;  ///< the search's storage, kept between frames
  std::optional<int> platformLayer_;        ///< what a search passes over (one-way planks)
  std::vector<unsigned long> pierced_;      ///< ids of what this flight has hurt (piercing darts)
};

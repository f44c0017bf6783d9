#pragma once
// The base of every bullet. It moves nothing itself: the kinds built on it move (or let physics move
// them), and each frame the base casts a line over the stretch the bullet covered since the end of the
// previous frame and tells the kind what it passed through, nearest first:
//   a bullet fired by the same owner      -> OnCollideOwner
//   something that can be hurt            -> OnCollideTakeDamage (other bullets are not "hurt" here)
//   anything else on LayerCollision       -> OnCollideOther
// Bullets come from the pool: the launcher takes an inactive instance, places it, calls Initialize and
// activates it; a bullet ends by deactivation.
#include <vector>

#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "player/DamageInterfaces.h"

class Projectile : public engine::Component {
 public:
  // --- designer-set ------------------------------------------------------------------------------
  float Speed = 10;  ///< units per second
  int Damage = 50;
  engine::LayerMask LayerCollision;  ///< what the bullet can touch
  float radarRadius = 3;             ///< units; the homing search circle

  // --- run-time state ----------------------------------------------------------------------------
  bool isPower = false;     ///< a power dart
  bool isUseRadar = false;  ///< searching for a target
  bool isDetect = false;    ///< a target was found
  engine::ObjectRef target;
  float originalSpeed = 0;  ///< the template's speed while a launch speed overrides it
  bool newSpeed = false;
  engine::Vec2 lastPosition;

  engine::SceneObject* Owner() const { return owner_.get(); }
  engine::Vec2 Direction() const { return direction_; }
  engine::Vec2 InitialVelocity() const { return initialVelocity_; }

  /// Prepares a launch. `damage` below 0 and `speed` of 0 or less keep the template's own values;
  /// `_isUseRadar` starts the target search 0.3 s later. Turns the bullet's x axis along `direction`.
  void Initialize(engine::SceneObject* owner, engine::Vec2 direction, engine::Vec2 initialVelocity,
                  bool powerBullet, bool _isUseRadar, int damage, float speed);
  /// Starts the target search (called 0.3 s after a launch that asked for it).
  void SetUseRadarDelay() { isUseRadar = true; }
  /// Sends the bullet back the way it came, able to touch `alsoTouch` too (a sword strikes it back at
  /// the enemies). Undone when the bullet ends, so a pooled bullet starts its next life as made.
  void Reflect(engine::LayerMask alsoTouch);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  static void Declare(engine::TypeBuilder<Projectile>& t);

 protected:
  virtual void OnInitialized() {}
  virtual void OnNotCollideWith(const engine::RaycastHit2D& /*hit*/) {}
  virtual void OnCollideOwner() {}
  virtual void OnCollideTakeDamage(const engine::RaycastHit2D& /*hit*/, ICanTakeDamage& /*target*/) {}
  virtual void OnCollideOther(const engine::RaycastHit2D& /*hit*/) {}
  /// The line cast from lastPosition to here and the dispatch of its hits; stops when the bullet ends.
  void CheckContacts();
  /// True while the bullet may still touch things this frame.
  bool InPlay() const;
  /// Ends the bullet: back to the pool (a bullet stuck to something is let go first).
  void Deactivate();

 private:
  void ContactTarget(const engine::RaycastHit2D& hit);
  void StartRadarWhenDue();

  engine::ObjectRef owner_;
  engine::Vec2 direction_, initialVelocity_;
  double radarAt_ = -1;  ///< scene time the search starts, or -1
  engine::LayerMask madeLayerCollision_;
  bool reflected_ = false;
  std::vector<engine::RaycastHit2D> hits_;  ///< kept between frames: the cast allocates nothing once warm
};

#pragma once
// The player's darts. A normal throw spends one saved dart (none with unlimited darts), a power throw
// one power dart; both respect fireRate. The darts leave fireDelay seconds after the throw, from
// FirePoint, in the facing direction (away from the wall while sliding on one), fanned out by tenths
// of a unit upwards and downwards in turn: y offsets 0, 0.1, -0.1, 0.2, -0.2, ...
#include <vector>

#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class Player;

class RangeAttack : public engine::Component, public ICheckedData {
 public:
  using Template = const engine::ObjectTemplate*;

  // --- designer-set ------------------------------------------------------------------------------
  engine::ObjectRef FirePoint;    ///< where darts appear; the thrower itself when empty
  bool standToFire = true;        ///< a throw on the ground holds the player for standTime
  float standTime = 0.1f;         ///< seconds
  float fireDelay = 0;            ///< seconds between the throw and the darts appearing
  float fireRate = 0;             ///< least seconds between two throws
  bool inverseDirection = false;  ///< throw backwards
  float bulletSpeed = 10;         ///< units per second
  int extraDamage = 0;            ///< the dart upgrade, set at the first frame
  int normalSpeadBullet = 1;      ///< darts per normal throw
  Template Projectile = nullptr;  ///< the normal dart
  int normalDamage = 30;
  bool useTrack = false;  ///< power darts home in on targets
  int speadBullet = 5;    ///< darts per power throw
  Template ProjectilePower = nullptr;
  int powerDamage = 30;
  const engine::AudioClip* soundAttack = nullptr;

  // --- run-time state ----------------------------------------------------------------------------
  double nextFire = 0;  ///< scene time of the earliest next throw, seconds

  /// A throw: false (and nothing happens) when refused for want of darts, by the fire rate, or for
  /// want of a dart template.
  bool Fire(bool power);

  std::string DataProblem() const override;
  void Awake() override;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<RangeAttack>& t);

 private:
  struct PendingThrow {
    double at;
    bool power;
  };
  bool MayThrowNormal() const;
  void Launch(bool power);
  void LaunchOne(Template dart, engine::Vec3 at, engine::Vec2 direction, bool power);

  engine::Ref<::Player> player_;
  std::vector<PendingThrow> pending_;  ///< throws whose darts wait for fireDelay
};

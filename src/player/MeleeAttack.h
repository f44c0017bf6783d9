#pragma once
// The player's sword: a combo of up to `combo` chained swings. A press starts the next swing (the
// animation plays swing `currentCombo`); the swing animation calls PlaySoundAttack as it starts,
// Check4Hit at its hit frame and ComboEnd when it ends. A hit on an enemy's bullet strikes it back at
// the enemies instead of hurting anything.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"

class MeleeAttack : public engine::Component {
 public:
  using Clip = const engine::AudioClip*;

  // --- designer-set ------------------------------------------------------------------------------
  engine::LayerMask CollisionMask;  ///< what the swing hits
  bool multiDamage = false;         ///< hit everything in the circle, not only the first damageable
  int damageToGive = 0;
  int extraDamage = 0;           ///< the sword upgrade, set at the first frame
  engine::Vec2 pushObject;       ///< force handed to the victim
  engine::ObjectRef MeleePoint;  ///< centre of the hit circle
  float areaSize = 0;            ///< radius of the hit circle, units
  int combo = 2;                 ///< swings in one combo
  float comboTime = 0.5f;        ///< added to the combo timer per swing, seconds
  Clip soundCombo1 = nullptr, soundCombo2 = nullptr;
  const engine::ObjectTemplate* hitEffect = nullptr;  ///< placed at each hit point
  bool playEarthQuakeOnHit = true;
  float _eqTime = 0.1f, _eqSpeed = 60, _eqSize = 1.5f;  ///< the camera shake of a hit: s, per s, units

  // --- run-time state ----------------------------------------------------------------------------
  int currentCombo = 0;  ///< swing number of the running combo, 0 between combos
  float timer = 0;       ///< combo timer, counts down while positive
  /// How long after its timer ran out a combo that never got its ComboEnd ends anyway, seconds.
  static constexpr float kHangingComboEnd = 0.5f;

  /// Starts the next swing; nothing once the combo is used up.
  void Attack();
  /// The hit frame: hurts (or strikes back) what is in the circle around MeleePoint.
  void Check4Hit();
  void PlaySoundAttack(int comboNumber);
  void ComboEnd();

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<MeleeAttack>& t);

 private:
  /// Handles one collider in the circle; true when it could be hurt (the swing spent on it).
  bool Strike(engine::Collider2D& collider, engine::Vec2 centre);

  engine::Ref<engine::Animator> anim_;
  std::vector<engine::Collider2D*> found_;
  float overdue_ = 0;  ///< seconds the running combo has outlived its timer
};

#pragma once
// The level's coin magnet and the pull it puts on coins. The magnet's trigger area travels with the
// player while it works; every physics step a coin (tag "Coin") spends inside it adds to that coin's pull
// towards the player, and the pull lasts until the coin is taken, even after the magnet stops.
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class Magnet : public engine::Component, public engine::HasInstance<Magnet> {
 public:
  engine::ObjectRef icon;  ///< shown while the magnet works
  bool isWorking = false;

  /// Works for `timeUse` seconds from now; a magnet already working starts its period again.
  void ActiveMagnet(float timeUse);

  void Awake() override;
  void LateUpdate() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<Magnet>& t) { t.Field("icon", &Magnet::icon); }

 private:
  engine::Task WorkSequence(float timeUse);
  void Show(bool working);
};

/// Flies its coin to the player at `speed` units per second for each physics step the coin spent inside
/// a working magnet (`pulls`), landing on the player when within reach.
class Star : public engine::Component {
 public:
  float speed = 2;
  int pulls = 1;

  void Awake() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<Star>& t) { t.Field("speed", &Star::speed).Min(0); }
};

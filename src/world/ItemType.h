#pragma once
// The simple pickups: coins, darts, hearts and the triple-dart scroll. The player takes one on every
// physics step it touches it (ICollectable). A placed item can be taken at once; a tossed one (a drop,
// `gravity`) flies out, lands, can be taken only once it stops rising, and vanishes when left lying.
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerContacts.h"

class ItemType : public engine::Component, public ICollectable {
 public:
  enum class Type : int { coin = 0, dart = 1, hearth = 2, tripleDart = 3 };

  Type itemType = Type::coin;
  int amount = 1;  ///< coins, darts or health points given
  float soundVol = 0.8f;
  const engine::AudioClip* sound = nullptr;
  bool gravity = false;            ///< tossed out and falling (drops)
  float timeLiveAfterSpawned = 6;  ///< seconds a tossed item lies once it starts to fall
  engine::Vec2 forceSpawn{-5, 5};  ///< toss speed: x bounds the random sideways speed, y is upwards
  const engine::ObjectTemplate* effect = nullptr;  ///< pooled effect placed where it is taken
  engine::Ref<engine::Rigidbody2D> rig;            ///< the body a tossed item is given
  bool isCollected = false;
  bool allowCollect = false;

  /// Called by a spawner right after instantiating the item, before its first frame. A zero
  /// `pushForce` keeps the template's `forceSpawn`.
  void Init(bool useGravity, engine::Vec2 pushForce);
  void Collect() override;

  void Awake() override;
  void Start() override;
  static void Declare(engine::TypeBuilder<ItemType>& t);

 private:
  void BecomeTakeable();
  engine::Task TossSequence();
  void Give();
};

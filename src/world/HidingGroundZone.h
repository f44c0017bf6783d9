#pragma once
// Cover to hide behind that blows break: each hit shows the damaged look, and the last one takes it away.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DamageInterfaces.h"

class HidingGroundZone : public engine::Component, public ICanTakeDamage {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  ///< its own, taken at the first frame
  const engine::Sprite* spriteHit = nullptr;           ///< the damaged look
  const engine::AudioClip* hitSound = nullptr;
  int hits = 2;  ///< blows it takes before it is gone

  void Start() override { spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>(); }
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  static void Declare(engine::TypeBuilder<HidingGroundZone>& t);
};

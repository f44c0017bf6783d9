#pragma once
// A platform that cracks when the player lands on it, crumbles `timeLive` seconds later and is back
// `goBackIn` seconds after that. Touching it again while it cracks does not start it over.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DamageInterfaces.h"

class DestroyPlatform : public engine::Component, public IStandOnEvent {
 public:
  const engine::Sprite* crackedImage = nullptr;
  float timeLive = 2;  ///< seconds from the first touch to the crumble
  const engine::ObjectTemplate* destroyFX = nullptr;
  const engine::ObjectTemplate* smokeFX = nullptr;  ///< pooled, at the first touch
  const engine::AudioClip* contactSound = nullptr;
  bool isWorking = false;
  float goBackIn = 3;  ///< seconds from the crumble to its return

  void StandOnEvent(engine::SceneObject* instigator) override;
  void GoBack();
  /// True from the crumble to its return: neither drawn nor solid.
  bool isGone() const { return col_ && !col_->enabled(); }

  void Start() override;
  static void Declare(engine::TypeBuilder<DestroyPlatform>& t);

 private:
  engine::Task Crumble();
  void SetWhole(bool whole);

  engine::Ref<engine::SpriteRenderer> spriteRen_;
  engine::Ref<engine::Collider2D> col_;
  const engine::Sprite* oriSprite_ = nullptr;
};

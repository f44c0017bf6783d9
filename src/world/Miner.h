#pragma once
// A mine: blinks while it waits, and explodes when hit, when a target comes within its check radius (if
// it looks for one), or at once when placed that way (the bomber's bomb). The blast hurts every target
// inside its radius with the same damage, optionally freezing enemies.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "player/DamageInterfaces.h"

class Miner : public engine::Component, public ICanTakeDamage {
 public:
  bool blowUpOnStart = false;
  engine::Ref<engine::SpriteRenderer> sprite;
  bool blinking = true;
  const engine::Sprite* imageOn = nullptr;
  const engine::Sprite* imageOff = nullptr;
  float delayOn = 0.8f;   ///< seconds the dark image shows
  float delayOff = 0.2f;  ///< seconds the lit image shows
  std::vector<const engine::ObjectTemplate*> ExplosionFX;
  const engine::AudioClip* soundDestroy = nullptr;
  bool autoCheckPlayer = false;
  float checkRadius = 2;
  bool canMakeDamage = true;
  bool canFreezeEnemy = false;
  int damageFromCenter = 100;
  float radius = 5;
  engine::LayerMask targetLayer;
  bool isImageOn = false;
  bool playEarthQuake = true;
  float _eqTime = 0.1f, _eqSpeed = 60, _eqSize = 1;

  /// Arms the mine from code; with `blowUpImmediately` it explodes at once.
  void Init(bool blowUpImmediately, int damageMax, float damageRadius);
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  void UpdateImage();
  void CheckTargets();
  void BlowUp();

  void Start() override;
  void OnEnable() override;
  static void Declare(engine::TypeBuilder<Miner>& t);

 private:
  void DealDamage();
  bool exploded_ = false;
};

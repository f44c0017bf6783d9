#pragma once
// A loose object (a crate): falls under gravity, slides to a stop, can be knocked sideways by hits and
// presses on what it lands on (balance platforms, pressure switches).
#include "engine/audio/AudioClip.h"
#include "player/Controller2D.h"
#include "player/DamageInterfaces.h"

class SimpleGravityObject : public engine::Component, public ICanTakeDamage {
 public:
  const engine::AudioClip* soundHit = nullptr;
  float gravity = 35;
  engine::Vec3 velocity;
  float velocityXSmoothing = 0;
  engine::Ref<Controller2D> controller;
  bool canBeHit = true;
  engine::Vec2 forceBeHit{2, 0};

  void AddForce(engine::Vec2 force) { velocity = {force.x, force.y, 0}; }
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  static void Declare(engine::TypeBuilder<SimpleGravityObject>& t);
};

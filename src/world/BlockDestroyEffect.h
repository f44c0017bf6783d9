#pragma once
// A piece of a broken block: flung out at a random speed and spin, it passes through everything for a
// moment, then collides, and after `timeToLive` seconds fades out and is removed.
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

class BlockDestroyEffect : public engine::Component {
 public:
  engine::Vec2 forceMin{-3, 4};  ///< the fling's speed, each axis picked between min and max
  engine::Vec2 forceMax{3, 8};
  float torqueMin = 100;  ///< spin given, degrees a second, picked between min and max
  float torqueMax = 1000;
  float timeToLive = 2;  ///< seconds before it starts to fade
  engine::Color color = engine::Color::White();
  float alpha = 1;
  float delayToCollision = 0.1f;  ///< seconds it passes through everything

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<BlockDestroyEffect>& t);

 private:
  engine::Ref<engine::Rigidbody2D> body_;
  engine::Ref<engine::Collider2D> collider_;
  engine::Ref<engine::SpriteRenderer> sprite_;
};

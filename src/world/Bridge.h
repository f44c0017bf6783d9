#pragma once
// A bridge plank that shakes when the player steps on it and drops `delayFalling` seconds later. It hangs
// again `delayRespawn` seconds after the drop (`AfterTime`) or when the player continues after a death
// (`PlayerDead`), so a continue before it never finds the way cut.
#include "core/CheckedData.h"
#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "player/DamageInterfaces.h"

class Bridge : public engine::Component, public IStandOnEvent, public IListener, public ICheckedData {
 public:
  enum class RespawnType : int { PlayerDead = 0, AfterTime = 1 };

  RespawnType respawnType = RespawnType::PlayerDead;
  float delayRespawn = 1;     ///< seconds from the drop to its return, with `AfterTime`
  float delayFalling = 0.5f;  ///< seconds of shaking before the drop
  const engine::AudioClip* soundBridge = nullptr;
  bool isWorking = false;
  engine::Vec3 oriPos;

  void StandOnEvent(engine::SceneObject*) override { Work(); }
  void Work();
  void RespawnPos();
  /// True from the drop to its return.
  bool isFalling() const { return falling_; }

  void IOnRespawn() override;
  /// A plank falls by its body and stops holding the player by its box.
  std::string DataProblem() const override;

  void Awake() override;
  void Start() override;
  static void Declare(engine::TypeBuilder<Bridge>& t);

 private:
  engine::Task Fall();

  engine::Ref<engine::Rigidbody2D> body_;
  engine::Ref<engine::BoxCollider2D> box_;
  engine::Ref<engine::Animator> anim_;
  bool falling_ = false;
};

#pragma once
// A spiked block hanging in the air. Standing on it, or walking under it, starts it: it shakes for
// `fallingDelay` seconds, then drops (carrying whoever stands on it) until it meets the ground or a
// platform, where it breaks. It hangs again at every player respawn, or `delayRespawn` seconds after it
// started when its respawn type says so.
#include <vector>

#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Ride.h"
#include "engine/object/Template.h"
#include "engine/render/Animator.h"
#include "player/RaycastController.h"

class Player;

class StandFallingSpikedObject : public RaycastController, public IListener {
 public:
  enum class RespawnType : int { PlayerDead = 0, AfterTime = 1 };

  RespawnType respawnType = RespawnType::PlayerDead;
  float delayRespawn = 1;
  engine::LayerMask passengerMask;
  float speed = 1;  ///< units per second along the fall
  bool cyclic = false;
  float waitTime = 0;
  float easeAmount = 0;
  bool isLoop = false;
  const engine::ObjectTemplate* destroyFX = nullptr;
  float fallingDelay = 1;  ///< seconds of shaking before the drop
  float detectPlayerDistanceX = 3;
  float detectPlayerDistanceY = 5;
  const engine::AudioClip* soundFalling = nullptr;
  const engine::AudioClip* soundDestroy = nullptr;

  std::vector<engine::Vec3> globalWaypoints;  ///< its start and 100 units below
  int fromWaypointIndex = 0;
  float percentBetweenWaypoints = 0;
  float nextMoveTime = 0;
  bool isMoving = false;
  engine::Vec3 oriPos;
  bool isWorked = false;
  bool isStop = false;

  void Work();
  void RespawnPos();
  /// True after it broke on the ground, until it respawns (it is then neither drawn nor solid).
  bool isBroken() const { return broken_; }

  void IOnRespawn() override { RespawnPos(); }
  void IOnStopMovingOn() override { isStop = true; }
  void IOnStopMovingOff() override { isStop = false; }

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<StandFallingSpikedObject>& t);

 private:
  bool PlayerStartsIt(const Player& player) const;
  engine::Task Warning();
  /// This frame's displacement along the path, with easing, waits and the turn at its ends.
  engine::Vec3 PathStep();
  /// Others than the player standing on its top edge (enemies, stones), carried this frame.
  void FindOtherPassengers();
  bool ReachedGround() const;
  void Break();
  void SetShown(bool shown);
  void AnimTrigger(const char* name);

  engine::Ref<Player> player_;
  engine::Ref<engine::Animator> anim_;
  std::vector<engine::LayerMask> landingLayers_;  // what it breaks on, found at the start
  engine::Ride rider_;  // the player standing on the block, carried without parenting
  std::vector<engine::ObjectRef> passengers_;
  bool broken_ = false;
};

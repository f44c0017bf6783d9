#pragma once
// A platform that travels along waypoints and carries what stands on it. Each frame it works out its own
// displacement, finds with rays against passengerMask what it would push or carry, moves those that must
// go first (what it lifts or pushes), moves itself, then moves its riders. Passengers move through their
// own Controller2D, so a carried character still stops at walls.
#include <vector>

#include "core/CheckedData.h"
#include "engine/base/Layers.h"
#include "engine/physics/RaycastBatch.h"
#include "player/RaycastController.h"
#include "world/PassengerMovement.h"
#include "world/WaypointPath.h"

class PlatformController : public RaycastController, public WaypointPath, public ICheckedData {
 public:
  engine::LayerMask passengerMask;
  std::vector<PassengerMovement> passengerMovement;

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<PlatformController>& t) { DeclarePlatformFields(t); }

  /// This frame's displacement along the path, world units.
  virtual engine::Vec3 CalculatePlatformMovement();
  /// Lists the passengers a move of `velocity` pushes or carries.
  void CalculatePassengerMovement(engine::Vec3 velocity);
  /// Moves the listed passengers that go before the platform (true) or after it (false).
  void MovePassengers(bool beforeMovePlatform);
  /// Passengers first, the platform by `velocity`, then riders; the list is emptied.
  void MoveWithPassengers(engine::Vec3 velocity);
  /// A single waypoint makes no trip; none is a platform moved by its owner (a balance pulley).
  std::string DataProblem() const override;

 protected:
  template <class T>
  static void DeclarePlatformFields(engine::TypeBuilder<T>& t) {
    DeclareRaycastFields(t);
    t.Field("passengerMask", &PlatformController::passengerMask);
    t.Field("localWaypoints", &PlatformController::localWaypoints);
    t.Field("speed", &PlatformController::speed).Min(0);
    t.Field("cyclic", &PlatformController::cyclic);
    t.Field("waitTime", &PlatformController::waitTime).Min(0);
    t.Field("easeAmount", &PlatformController::easeAmount).Min(0);
  }
  /// Told once a passenger is found (the waiting platforms start moving).
  virtual void OnPassengerFound() {}
  /// The end-of-path rule, after fromWaypointIndex moved on to the reached point.
  virtual void OnPointReached();

 private:
  void CastForPassengers(engine::RaycastBatch& rays, engine::Vec2 corner, engine::Vec2 step, int count,
                         engine::Vec2 direction, float length, engine::Vec3 velocity, bool standing,
                         bool before);
  bool Listed(const engine::SceneObject& object) const;
};

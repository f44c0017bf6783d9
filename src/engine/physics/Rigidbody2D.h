#pragma once
// A simulated body for its object and the colliders on it and its children. Dynamic bodies fall, are
// pushed by forces and contacts, and write their position and rotation back to the object's transform
// after each physics step; kinematic bodies move by their velocity only; static ones stay where their
// transform puts them. Setting the transform moves the body too.
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/TypeRegistry.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// Where a body's frame is: world position and angle in radians.
struct BodyFrame {
  Vec2 position;
  float angle = 0;
};

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  /// Kinematic (moved by velocity only) or dynamic.
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic);

  /// Linear velocity, units/s.
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Angular velocity, degrees/s, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Multiplies the world gravity for this body (1).
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// A body with frozen rotation never turns.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  bool fixedAngle() const { return freezeRotation_; }
  void SetFixedAngle(bool fixed) { SetFreezeRotation(fixed); }
  /// Mass in kg (1); the solid colliders share it by area.
  float mass() const { return mass_; }
  void SetMass(float mass);
  /// Linear and angular damping, 1/s.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  /// World position of the body (its object's origin), units.
  Vec2 position() const;
  /// Angle of the body, degrees.
  float rotation() const;

  /// Force in newtons through the centre of mass (Force: over the next step; Impulse: N·s at once).
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Same with the force given in the body's own axes.
  void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Force applied at a world point, which also turns the body.
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Torque in N·m counter-clockwise (Impulse: N·m·s).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// Moves the body to a world position over the next physics step (kinematic bodies pass through
  /// everything on the way; dynamic ones are stopped by contacts).
  void MovePosition(Vec2 position);
  /// Turns the body to an angle in degrees over the next physics step.
  void MoveRotation(float degrees);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  static void Declare(TypeBuilder<Rigidbody2D>& t);

 private:
  friend class PhysicsWorld;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  Vec2 velocity_{};            // kept while there is no Box2D body
  float angularVelocity_ = 0;  // degrees/s, likewise

  // Kept by the physics while the body is enabled.
  b2Body* body_ = nullptr;
  BodyFrame frame_{};  // where the body was last placed or written back
  std::vector<Collider2D*> attached_;
  bool hasMoveTarget_ = false, hasRotationTarget_ = false;
  Vec2 moveTarget_{};
  float rotationTarget_ = 0;  // degrees
};

}  // namespace engine

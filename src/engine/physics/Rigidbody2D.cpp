/*
 * Gives a game object a Box2D body whose settings outlive it: setters store the value in the
 * component and, while a body exists, pass it on directly or through PhysicsWorld. Velocity,
 * position and rotation are read from the live body when there is one, otherwise from the stored
 * fields or the object's transform. Enabling registers the component with PhysicsWorld and
 * disabling unregisters it. Angles are degrees here and radians in Box2D, so they are converted at
 * each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Exists so that DeclareEnum runs during static initialization; nothing reads the constant itself.
[[maybe_unused]] const bool kBodyTypeNames =
    DeclareEnum<RigidbodyType2D>({{"Dynamic", RigidbodyType2D::Dynamic},
                                  {"Kinematic", RigidbodyType2D::Kinematic},
                                  {"Static", RigidbodyType2D::Static}});
}  // namespace

// Covers destruction while a body is still held, which would otherwise leave PhysicsWorld pointing
// at a dead component.
Rigidbody2D::~Rigidbody2D() {
  if (body_) PhysicsWorld::Get().Unregister(*this);
}

void Rigidbody2D::OnEnable() {
  PhysicsWorld::Get().Register(*this);
}
void Rigidbody2D::OnDisable() {
  PhysicsWorld::Get().Unregister(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (body_) PhysicsWorld::Get().ApplyBodySettings(*this);
}

// Passing false makes the body dynamic even if it was static before.
void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

// The simulation changes the body's velocity without touching velocity_, so the stored value may
// be stale while a body exists.
Vec2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  // Box2D skips sleeping bodies, so without waking it a resting body would not respond to the new
  // scale.
  body_->SetAwake(true);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) PhysicsWorld::Get().ApplyBodySettings(*this);
}

void Rigidbody2D::SetMass(float mass) {
  // Zero and negative masses become 0.0001, which keeps the mass positive.
  mass_ = std::max(mass, 1e-4f);
  if (body_) PhysicsWorld::Get().RefreshMass(*this);
}

void Rigidbody2D::SetDrag(float drag) {
  // Negative damping would speed the body up, so it is raised to 0.
  drag_ = std::max(drag, 0.0f);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

Vec2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : gameObject().position().xy();
}

float Rigidbody2D::rotation() const {
  return (body_ ? body_->GetAngle() : FrameOf(gameObject().LocalToWorld()).angle) * kRad2Deg;
}

// Without a body the force is dropped, not saved for later. An impulse changes the velocity at
// once, while a force is accumulated until the next step. Box2D applies either to dynamic bodies
// only; the true argument wakes a sleeping one.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
  // GetWorldVector rotates without translating: on a body turned by 90 degrees, (1, 0) becomes (0,
  // 1).
  if (body_) AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else
    body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

// A static body, or a component without one, is placed at once through the transform, keeping its
// z. Otherwise only a target is recorded for the next step, and a second call before that step
// replaces the first.
void Rigidbody2D::MovePosition(Vec2 position) {
  if (bodyType_ == RigidbodyType2D::Static || !body_) {
    gameObject().SetPosition({position.x, position.y, gameObject().position().z});
    return;
  }
  hasMoveTarget_ = true;
  moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (bodyType_ == RigidbodyType2D::Static || !body_) {
    Vec3 e = gameObject().localEulerAngles();
    gameObject().SetLocalEulerAngles({e.x, e.y, degrees});
    return;
  }
  // A separate flag is needed because 0 degrees is a valid target.
  hasRotationTarget_ = true;
  rotationTarget_ = degrees;
}

bool Rigidbody2D::IsAwake() const {
  return body_ && body_->IsAwake();
}
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::Declare(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType_);
  t.Field("mass", &Rigidbody2D::mass_);
  t.Field("gravityScale", &Rigidbody2D::gravityScale_);
  t.Field("drag", &Rigidbody2D::drag_);
  t.Field("angularDrag", &Rigidbody2D::angularDrag_);
  t.Field("freezeRotation", &Rigidbody2D::freezeRotation_);
  // A second name for the member behind "freezeRotation", so both names read and write the same
  // value.
  t.Field("fixedAngle", &Rigidbody2D::freezeRotation_);
  t.Field("velocity", &Rigidbody2D::velocity_);
  t.Field("angularVelocity", &Rigidbody2D::angularVelocity_);
  t.Op("SetIsKinematic", &Rigidbody2D::SetIsKinematic);
  t.Op("SetGravityScale", &Rigidbody2D::SetGravityScale);
  t.Op("WakeUp", &Rigidbody2D::WakeUp);
}

}  // namespace engine

INKBLADE_COMPONENT(engine::Rigidbody2D)

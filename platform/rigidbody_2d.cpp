/*
 * Keeps a body's settings in its own fields and mirrors them into a Box2D body while body_ is set.
 * Setters store the value and pass it on if there is a body, and ApplySettings sends the stored
 * values in one go. Velocity, position and rotation are read from the body when it exists, since
 * the simulation changes them there, and from the stored fields or the transform otherwise. Angles
 * are degrees here and radians in Box2D, so they are converted on the way in and out.
 */
#include "platform/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/box2d_types.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_world.h"
#include "platform/transform.h"

namespace engine {
namespace {

constexpr float kMinMass = 0.0001f;


bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (body_ || registryIndex_ >= 0) {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveRigidbody(*this);
  }
}

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->AddRigidbody(*this);
}

// The body is only switched off here, not removed, so it keeps its velocity; OnDestroy does the
// removal.
void Rigidbody2D::OnDisable() {
  if (!body_) return;
  body_->SetEnabled(false);
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->BodyEnabledChanged();
}

void Rigidbody2D::OnDestroy() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveRigidbody(*this);
}

void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  body_->SetGravityScale(gravityScale_);
  body_->SetLinearDamping(drag_);
  body_->SetAngularDamping(angularDrag_);
  // When this flag changes, Box2D zeroes the angular velocity and recomputes the mass from the
  // fixtures, so the angular velocity and the mass have to be applied after it.
  body_->SetFixedRotation(freezeRotation_);
  body_->SetSleepingAllowed(bodyType_ != RigidbodyType2D::Kinematic);
  body_->SetLinearVelocity({velocity_.x, velocity_.y});
  body_->SetAngularVelocity(angularVelocity_ * kDeg2Rad);
  ApplyMass();
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // The colliders give the spread (centre, inertia); the body's own mass sets the amount.
  const float centreTerm = b2Dot(data.center, data.center);
  // Box2D gives the inertia about the body's origin, so the part due to the centre's offset is
  // taken off, the rest is scaled, and the offset is put back for the new mass. Mass 2, centre (1,
  // 0) and inertia 3 leave 1 about the centre; for mass_ 4 the factor is 2 and the inertia becomes
  // 1 * 2 + 4 * 1 = 6.
  const float inertiaAboutCentre = data.I - data.mass * centreTerm;
  const float factor = data.mass > 0.0f ? mass_ / data.mass : 0.0f;
  data.I = inertiaAboutCentre * factor + mass_ * centreTerm;
  data.mass = mass_;
  body_->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!body_) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) {
    world->SetBodyType(*this, type);
  } else {
    body_->SetType(ToB2(type));
  }
  body_->SetSleepingAllowed(type != RigidbodyType2D::Kinematic);
  body_->SetAwake(true);
  // Changing the type makes Box2D recompute the mass from the fixtures, so mass_ is put back last.
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  // While the component is inactive or disabled only the flag changes; the body is left as it is.
  if (body_ && isActiveAndEnabled()) {
    if (simulated) Physics2D::SyncTransforms();  // it comes back where its transform is now
    body_->SetEnabled(simulated);
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->BodyEnabledChanged();
  }
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (!Finite(velocity)) {
    Log::Error("Rigidbody2D on '" + gameObject().name() + "': a velocity that is not a finite number was ignored");
    return;
  }
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetMass(float mass) {
  // The negated test also catches NaN, which fails every comparison. AddForce divides by mass_, so
  // it has to stay above zero.
  if (!(mass >= kMinMass)) {
    Log::Warning("Rigidbody2D on '" + gameObject().name() + "': mass " + std::to_string(mass) +
                 " is below the smallest mass; using " + std::to_string(kMinMass));
    mass = kMinMass;
  }
  mass_ = mass;
  ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) body_->SetFixedRotation(freeze);
}

Vector2 Rigidbody2D::position() const {
  if (!body_) {
    const Vector3 p = transform().position();
    return {p.x, p.y};
  }
  // Brings a transform that code has moved since the last step into the body before the body is
  // read.
  Physics2D::SyncTransforms();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (!body_) return transform().rotation();
  Physics2D::SyncTransforms();
  return body_->GetAngle() * kRad2Deg;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!Finite(force)) {
    Log::Error("Rigidbody2D on '" + gameObject().name() + "': a force that is not a finite number was ignored");
    return;
  }
  if (bodyType_ != RigidbodyType2D::Dynamic) return;
  if (!body_) {
    // With no body yet, the impulse goes into the stored velocity, which ApplySettings hands over
    // later: (6, 0) on mass 2 adds (3, 0). A plain force is dropped.
    if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
    return;
  }
  // Waking is what lets an impulse change the velocity of a body whose simulation is off.
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  // Unlike a linear impulse, an angular one is dropped while there is no body, because the inertia
  // it would act against comes from the body.
  if (!std::isfinite(torque) || !body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

}  // namespace engine

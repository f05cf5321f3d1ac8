#pragma once

#include "platform/component.h"
#include "platform/math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

/// A body of the 2D physics world. The colliders of its object and of its children sit on it. Dynamic
/// bodies move their transform after each physics step; kinematic and static ones follow their transform.
/// Kinematic bodies never sleep, and a body whose transform code moves is woken, so moved bodies keep
/// their contacts and triggers up to date.
///
/// Switching `simulated` off takes the body out of the world: its contacts and triggers end, and the
/// other sides get their exit messages after the next physics step; its velocity is kept, and impulses
/// still change it. Switching it back on puts it back, and overlaps found by the next step enter anew.
class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  /// Degrees per second.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// Linear and angular damping.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  /// The body's mass; the colliders only shape how it is spread.
  float mass() const { return mass_; }
  void SetMass(float mass);

  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  /// The body's position and rotation (degrees) in the world.
  Vector2 position() const;
  float rotation() const;

  /// Force acts over the next step; an impulse changes the velocity at once. Only dynamic bodies respond.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void ApplySettings();
  void ApplyMass();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float mass_ = 1.0f;
  bool freezeRotation_ = false;
  Vector2 velocity_;  // kept while there is no body yet
  float angularVelocity_ = 0.0f;

  int registryIndex_ = -1;
  b2Body* body_ = nullptr;
  Vector2 syncedPos_;
  float syncedRot_ = 0.0f;
  bool drifted_ = false;  // asleep (or not simulated) away from where its transform says
  bool queriedByOverlapPass_ = false;  // kinematic and in the world at the last overlap pass
  bool movedSinceOverlapPass_ = false;
  Vector2 overlapPos_;                 // its pose then
  float overlapAngle_ = 0.0f;
};

}  // namespace engine

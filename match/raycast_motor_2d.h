#pragma once

#include <vector>

#include "platform/animation_curve.h"
#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/physics_2d.h"

/// What the last move of a motor touched.
class MotorContacts {
 public:
  bool above = false;
  bool landed = false;
  bool below = false;
  bool left = false;
  bool right = false;
  bool wasGrounded = false;

  /// Clears every flag but `wasGrounded`.
  void Reset() { above = landed = below = left = right = false; }
  bool HasContact() const { return below || right || left || above; }
};

/// Moves a box-shaped body through the stage by fans of short rays instead of the physics dynamics: the
/// owner hands it a displacement each frame, the motor shortens it against solid geometry, climbs gentle
/// slopes, passes up through one-way platforms and lands on them, moves the transform and reports what it
/// touched. It also forwards its object's trigger messages as events.
///
/// The object needs a BoxCollider2D (the shape) and, for trigger messages, a kinematic Rigidbody2D.
/// Rays ignore trigger colliders and colliders that already hold the ray's origin.
class RaycastMotor2D : public engine::Component {
 public:
  struct RayOrigins {
    engine::Vector3 topLeft;
    engine::Vector3 bottomRight;
    engine::Vector3 bottomLeft;
  };

  RaycastMotor2D();

  float verticalRaySpacing = 0.0f;
  engine::RaycastHit2D lastHit;
  std::vector<engine::RaycastHit2D> hitsThisMove;
  RayOrigins rayOrigins;
  float horizontalRaySpacing = 0.0f;

  engine::Event<const engine::RaycastHit2D&> Collided;
  engine::Event<engine::Collider2D&> TriggerEntered;
  engine::Event<engine::Collider2D&> TriggerStayed;
  engine::Event<engine::Collider2D&> TriggerExited;

  /// The next move's vertical rays pass through one-way platforms; cleared at the end of every move.
  bool ignoreOneWayThisMove = false;
  /// Inset of the ray origins inside each edge of the box (0.001 to 0.3).
  float skinThickness = 0.02f;
  engine::LayerMask solidLayers;
  /// Layers that keep physics contacts and trigger messages with the motor's own layer.
  engine::LayerMask contactLayers;
  engine::LayerMask oneWayLayers;
  /// Degrees, 0 to 90.
  float maxSlopeAngle = 30.0f;
  /// Upward displacement per move at or above which a climbable slope leaves the displacement alone.
  float slopeJumpThreshold = 0.07f;
  /// Horizontal speed factor on a slope, by slope angle in degrees.
  engine::AnimationCurve slopeSpeedCurve;
  /// 2 to 20 each.
  int horizontalRayCount = 8;
  int verticalRayCount = 4;
  engine::Handle<engine::Transform> cachedTransform;
  engine::Handle<engine::BoxCollider2D> box;
  MotorContacts contacts;
  engine::Vector3 velocity;

  int PlayerIndex() const { return playerIndex_; }
  void SetPlayerIndex(int index) { playerIndex_ = index; }
  bool IsGrounded() const { return contacts.below; }
  float SkinThickness() const { return skinThickness; }
  void SetSkinThickness(float thickness);

  void Awake() override;
  /// Moves by `displacement` (velocity × frame time), shortened by what the rays meet.
  void Move(engine::Vector3 displacement);

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void ClampSettings();
  void ComputeRaySpacing(const engine::Bounds& bounds);
  engine::LayerMask RayMask() const;
  void HorizontalPass(engine::Vector3& displacement, engine::LayerMask mask);
  bool ClimbSlope(engine::Vector3& displacement, float angle, engine::LayerMask mask);
  void VerticalPass(engine::Vector3& displacement, engine::LayerMask mask);
  engine::RaycastHit2D Cast(engine::Vector2 origin, engine::Vector2 direction, float distance,
                            engine::LayerMask mask) const;

  int playerIndex_ = 0;
  bool droppingThrough_ = false;
  bool warnedNoBox_ = false;
  bool warnedSmallBox_ = false;
};

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

class b2Body;
class b2Fixture;

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody2D;
class Transform;

/// Surface response of a collider.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

/// An axis-aligned box in world space.
struct Bounds {
  Vector2 center;
  Vector2 size;

  Vector2 extents() const { return size * 0.5f; }
  Vector2 min() const { return center - extents(); }
  Vector2 max() const { return center + extents(); }
  /// Grows the size by `amount` on each axis (a negative amount shrinks it, half on every side).
  void Expand(float amount) { size += Vector2{amount, amount}; }
  static Bounds FromMinMax(Vector2 min, Vector2 max) { return {(min + max) * 0.5f, max - min}; }
};

struct ContactPoint2D {
  Vector2 point;
  /// Points from the other collider toward the receiver of the message.
  Vector2 normal;
  float separation = 0.0f;
};

/// What a collision message tells its receiver. `collider` is the other one, `otherCollider` the
/// receiver's own (the engine's naming).
struct Collision2D {
  Handle<Collider2D> collider;
  Handle<Collider2D> otherCollider;
  Handle<Rigidbody2D> rigidbody;
  Handle<Rigidbody2D> otherRigidbody;
  std::array<ContactPoint2D, 2> contacts{};
  int contactCount = 0;
  /// The first contact's normal (zero when there is no contact point).
  Vector2 normal;
  /// The receiver's body velocity minus the other's. On enter it is taken when the contact began, before
  /// the solver separated the two; on stay and exit it is the current one.
  Vector2 relativeVelocity;

  /// The other's body object when it has a body, else the other collider's object; null once gone.
  GameObject* gameObject() const;
  Transform* transform() const;
};

namespace detail {
/// Receives a collider's outline in the collider's local space (before offset, scale and rotation are
/// applied by the receiver).
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void Polygon(const Vector2* points, int count) = 0;
  virtual void Circle(Vector2 center, float radius) = 0;
  virtual void Edge(Vector2 a, Vector2 b) = 0;
};
}  // namespace detail

/// A shape of the 2D physics world on this object. It sits on the nearest Rigidbody2D of the object or its
/// parents; with none, on a static body of its own. It follows the object's world transform (negative
/// scale mirrors it) and its object's layer.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  const PhysicsMaterial2D& material() const { return material_; }
  void SetMaterial(PhysicsMaterial2D material);

  /// The body this collider sits on, or null when it sits on a static body of its own (or is disabled).
  Rigidbody2D* attachedRigidbody() const;
  /// The world-space box around the shape, from the current transform.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  /// The shape in the collider's local space, offset included (used by the world and by bounds).
  virtual void EmitShape(detail::ShapeSink& sink) const = 0;

 protected:
  /// Subclasses call this when their geometry changes.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vector2 offset_;
  PhysicsMaterial2D material_;

  // World bookkeeping (PhysicsWorld owns the meaning of these).
  int registryIndex_ = -1;
  bool needsAttach_ = false;
  bool shapeDirty_ = true;
  bool warnedDegenerate_ = false;
  int layer_ = 0;
  Handle<Rigidbody2D> body_;
  b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigid body
  std::vector<b2Fixture*> fixtures_;
  Vector2 shapePos_;  // the pose the shapes were built for, relative to the body
  float shapeRot_ = 0.0f;
  Vector3 shapeScale_;
  Vector2 ownBodyPos_;
  float ownBodyRot_ = 0.0f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  void EmitShape(detail::ShapeSink& sink) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  void EmitShape(detail::ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

/// A convex outline (concave point lists are wrapped in their convex hull); at most 8 points.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  void EmitShape(detail::ShapeSink& sink) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// A chain of segments that are solid from both sides.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  void EmitShape(detail::ShapeSink& sink) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine

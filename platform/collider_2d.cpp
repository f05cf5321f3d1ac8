/*
 * Holds the colliders' shape data and reports changes to PhysicsWorld, which keeps the fixtures.
 * Each shape describes itself through EmitShape, in local space with the offset already added, and
 * bounds feeds that outline to a sink that measures it in world space. Setters store the value and
 * call MarkShapeDirty, which notifies the world only while the collider is registered, that is
 * while registryIndex_ is not negative.
 */
#include "platform/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_world.h"
#include "platform/rigidbody_2d.h"
#include "platform/transform.h"

namespace engine {
namespace {

/// Accumulates a collider's outline in world space.
class BoundsSink : public detail::ShapeSink {
 public:
  explicit BoundsSink(const Transform& transform) : transform_(transform) {
    const Vector3 s = transform.lossyScale();
    // A circle grows by the larger axis: radius 0.5 under scale (2, -3) counts as 1.5.
    radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
  }
  void Polygon(const Vector2* points, int count) override {
    for (int i = 0; i < count; ++i) Add(World(points[i]), 0.0f);
  }
  void Circle(Vector2 center, float radius) override { Add(World(center), std::fabs(radius) * radiusScale_); }
  void Edge(Vector2 a, Vector2 b) override {
    Add(World(a), 0.0f);
    Add(World(b), 0.0f);
  }
  Bounds Result() const {
    // A shape that emitted nothing, such as a polygon without points, gives a box of zero size at
    // the object's position.
    if (!any_) {
      const Vector3 p = transform_.position();
      return {{p.x, p.y}, {}};
    }
    return Bounds::FromMinMax(min_, max_);
  }

 private:
  Vector2 World(Vector2 local) const { return transform_.TransformPoint(Vector3(local)); }
  void Add(Vector2 p, float r) {
    const Vector2 lo{p.x - r, p.y - r};
    const Vector2 hi{p.x + r, p.y + r};
    // The first point sets both corners; merging it with the zero defaults would pull the world
    // origin into every box.
    if (!any_) {
      min_ = lo;
      max_ = hi;
      any_ = true;
      return;
    }
    min_ = {std::min(min_.x, lo.x), std::min(min_.y, lo.y)};
    max_ = {std::max(max_.x, hi.x), std::max(max_.y, hi.y)};
  }

  const Transform& transform_;
  float radiusScale_ = 1.0f;
  bool any_ = false;
  Vector2 min_;
  Vector2 max_;
};

}  // namespace

GameObject* Collision2D::gameObject() const {
  // The body comes first, so a hit on a child's collider reports the object that carries the body.
  if (Rigidbody2D* body = rigidbody.Get()) return &body->gameObject();
  if (Collider2D* c = collider.Get()) return &c->gameObject();
  return nullptr;
}

Transform* Collision2D::transform() const {
  GameObject* o = gameObject();
  return o ? &o->transform() : nullptr;
}

Collider2D::~Collider2D() {
  // Covers a collider destroyed while still registered, which would leave the world with a
  // dangling pointer.
  if (registryIndex_ >= 0) {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
  }
}

void Collider2D::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (registryIndex_ < 0) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

void Collider2D::MarkShapeDirty() {
  // Set even while unregistered, so the change is not lost when no world is told of it.
  shapeDirty_ = true;
  if (registryIndex_ >= 0)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->ColliderChanged(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // A collider that turns into a trigger (or back) leaves its pairs and meets the others anew.
  if (registryIndex_ >= 0) {
    // Set before MarkShapeDirty, so the world already sees the flag when it is notified.
    needsAttach_ = true;
    MarkShapeDirty();
  }
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  MarkShapeDirty();
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
  material_ = material;
  // Friction and restitution can be set on live fixtures, so the shape is not marked for a
  // rebuild.
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(material.friction);
    f->SetRestitution(material.bounciness);
  }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (Rigidbody2D* body = body_.Get()) return body;
  // Registered and not waiting to attach means that it sits on its own static body.
  if (registryIndex_ < 0 || !needsAttach_) return nullptr;
  // Waiting for the next sync to move onto its body: answer as that sync will.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    // The search starts at the collider's own object, so the nearest body wins; one about to be
    // destroyed is passed over in favour of one further up.
    Rigidbody2D* candidate = t->gameObject().GetComponent<Rigidbody2D>();
    if (candidate && !candidate->IsDestroyPending()) return candidate;
  }
  return nullptr;
}

Bounds Collider2D::bounds() const {
  BoundsSink sink(transform());
  EmitShape(sink);
  return sink.Result();
}

void BoxCollider2D::SetSize(Vector2 size) {
  if (size_ == size) return;
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider2D::EmitShape(detail::ShapeSink& sink) const {
  // The absolute value keeps the corners counter-clockwise for a negative size. Size (2, 1) with
  // offset (1, 0) spans (0, -0.5) to (2, 0.5).
  const Vector2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
  const Vector2 o = offset();
  const Vector2 corners[4] = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  sink.Polygon(corners, 4);
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  MarkShapeDirty();
}

void CircleCollider2D::EmitShape(detail::ShapeSink& sink) const { sink.Circle(offset(), radius_); }

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  // Not compared with the old points, unlike the other shapes' setters: each call marks the shape
  // dirty.
  points_ = std::move(points);
  MarkShapeDirty();
}

void PolygonCollider2D::EmitShape(detail::ShapeSink& sink) const {
  if (points_.empty()) return;
  // The offset goes onto a copy, so points() keeps returning what was set.
  std::vector<Vector2> moved(points_);
  for (Vector2& p : moved) p += offset();
  sink.Polygon(moved.data(), static_cast<int>(moved.size()));
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  MarkShapeDirty();
}

void EdgeCollider2D::EmitShape(detail::ShapeSink& sink) const {
  // Starting at 1 yields one segment fewer than there are points, and none for an empty or
  // single-point list.
  for (std::size_t i = 1; i < points_.size(); ++i) sink.Edge(points_[i - 1] + offset(), points_[i] + offset());
}

}  // namespace engine

/*
 * Keeps local position, rotation and scale in a parent tree and derives world values by walking up
 * it at each call, with nothing cached. The world setters convert back into the parent's space and
 * store through Write, which lists transforms with physics at or below them for the next sync.
 * Reparenting moves the physics counts from the old ancestors to the new ones.
 */
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"

namespace engine {
namespace {

Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * kDeg2Rad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A scale near zero has no usable inverse; returning 0 collapses that axis instead of yielding
// infinities.
float SafeInverse(float v) { return std::fabs(v) < 1e-8f ? 0.0f : 1.0f / v; }

}  // namespace

Transform::~Transform() {
  // The slot is this transform's only while the generations match; otherwise the index belongs to
  // an older list.
  if (moved_ && movedGeneration_ == moved_->generation) moved_->list[movedSlot_] = nullptr;
}

void Transform::CountPhysics(int delta, detail::MovedTransforms& moved) {
  for (Transform* t = this; t; t = t->parent_) {
    t->physicsInSubtree_ += delta;
    t->moved_ = &moved;
  }
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move: local (1, 0) at scale 2, rotation 90 and position (5, 0)
  // becomes (5, 2) in the parent.
  const Vector3 inParent = localPosition_ + Rotate(Vector3::Scale(localScale_, local), localRotation_);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = Rotate(inParent - localPosition_, -localRotation_);
  return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
          unrotated.z * SafeInverse(localScale_.z)};
}

Vector3 Transform::TransformDirection(Vector3 local) const { return Rotate(local, rotation()); }

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 worldPosition) {
  Write(localPosition_, parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

// Angles add up without wrapping: 350 under a parent at 20 reads 370.
float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Transform::SetRotation(float worldDegrees) {
  Write(localRotation_, parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  ListMoved();
  ++hierarchyStamp_;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  if (physicsInSubtree_ > 0) parent_->CountPhysics(-physicsInSubtree_, *moved_);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Refusing itself and its own descendants keeps the tree free of cycles, on which the upward
  // walks would never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // World values are read before detaching, while the old parent still contributes to them.
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  ListMoved();
  ++hierarchyStamp_;
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (physicsInSubtree_ > 0) parent_->CountPhysics(physicsInSubtree_, *moved_);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
    // World scale 2 under a parent at scale 4 gives 0.5; a parent scale of 0 gives 0.
    localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                   worldScale.z * SafeInverse(ps.z)};
  }
}

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* child : children_)
    if (child->gameObject().name() == childName) return child;
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine

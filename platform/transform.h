#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Collider2D;
class PhysicsWorld;
class Rigidbody2D;
class Transform;

namespace detail {
/// The transforms a physics world has to look at again at its next sync: each is listed once per sync
/// (marked with the sync's generation), and a freed one leaves a null slot. Only transforms with a
/// registered body or collider in their subtree are listed.
struct MovedTransforms {
  std::vector<Transform*> list;
  std::uint64_t generation = 1;
  /// Whether a write that leaves a transform's values as they were is listed too (the world asks for this
  /// while a sleeping body sits away from its transform, whose colliders such a write made it look at).
  bool sameValueWrites = false;
};
}  // namespace detail

/// Position, rotation about the z axis (degrees) and scale, relative to the parent.
/// Every game object has exactly one, as its first component.
class Transform : public Component {
 public:
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { Write(localPosition_, p); }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { Write(localRotation_, degrees); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { Write(localScale_, s); }

  Vector3 position() const;
  void SetPosition(Vector3 worldPosition);
  float rotation() const;
  void SetRotation(float worldDegrees);
  /// The product of the scales up the hierarchy (what the engine calls the lossy scale).
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const;
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  Transform* parent() const { return parent_; }
  /// Keeps the world position when asked to, as the engine does by default.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  Transform* Find(const std::string& childName) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;

  /// Grows with every change of any parent link or any object's active flag; objects keep their
  /// activeInHierarchy answer while it stands.
  static std::uint64_t HierarchyStamp() { return hierarchyStamp_; }

 private:
  friend class GameObject;
  friend class PhysicsWorld;
  friend class Scene;
  void DetachFromParent();
  /// Writes a local value; a change lists the transform for the physics world's next sync.
  template <typename V>
  void Write(V& field, V value) {
    const bool changed = !(field == value);
    field = value;
    if (physicsInSubtree_ > 0 && (changed || moved_->sameValueWrites)) ListMoved();
  }
  /// Lists this transform for the physics world's next sync, once per sync.
  void ListMoved() {
    if (physicsInSubtree_ == 0 || movedGeneration_ == moved_->generation) return;
    movedGeneration_ = moved_->generation;
    movedSlot_ = moved_->list.size();
    moved_->list.push_back(this);
  }
  /// Adds `delta` registered bodies and colliders to the counts of this transform and its parents.
  void CountPhysics(int delta, detail::MovedTransforms& moved);

  Vector3 localPosition_;
  float localRotation_ = 0.0f;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;  // the hierarchy owns nothing: the scene frees children with their parent
  std::vector<Transform*> children_;
  // Physics bookkeeping (PhysicsWorld owns the meaning of these). The world outlives the scene's objects.
  std::vector<Rigidbody2D*> bodiesHere_;     // the registered bodies on this object
  std::vector<Collider2D*> collidersHere_;  // the registered colliders on this object
  int physicsInSubtree_ = 0;                // registered bodies and colliders here and below
  detail::MovedTransforms* moved_ = nullptr;  // the world's list, once a body or collider was registered below
  std::uint64_t movedGeneration_ = 0;       // the list's generation when this transform was last listed
  std::size_t movedSlot_ = 0;
  static inline std::uint64_t hierarchyStamp_ = 1;
};

}  // namespace engine

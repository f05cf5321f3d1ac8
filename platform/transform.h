#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

/// Position, rotation about the z axis (degrees) and scale, relative to the parent.
/// Every game object has exactly one, as its first component.
class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; Touch(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }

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

  /// Grows with every change of any transform's local values or parent, so a backend (physics) can skip
  /// re-reading transforms when nothing moved.
  static std::uint64_t ChangeStamp() { return changeStamp_; }
  /// Whether this transform or one of its parents changed after ChangeStamp() was `stamp`, i.e. whether its
  /// world pose may differ from then.
  bool ChangedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->stamp_ > stamp) return true;
    return false;
  }
  /// Grows with every change of any parent link or any object's active flag; objects keep their
  /// activeInHierarchy answer while it stands.
  static std::uint64_t HierarchyStamp() { return hierarchyStamp_; }

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();
  void Touch() { stamp_ = ++changeStamp_; }

  Vector3 localPosition_;
  float localRotation_ = 0.0f;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;  // the hierarchy owns nothing: the scene frees children with their parent
  std::vector<Transform*> children_;
  std::uint64_t stamp_ = ++changeStamp_;  // the ChangeStamp() of this transform's last own change
  static inline std::uint64_t changeStamp_ = 0;
  static inline std::uint64_t hierarchyStamp_ = 1;
};

}  // namespace engine

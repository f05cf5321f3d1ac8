#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/component_family.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace engine {

class Scene;

namespace detail {
/// dynamic_cast<T*> of a component, remembered per concrete type. Type searches ask "is this a T?" of
/// every component of every object, several times a frame, and a failing dynamic_cast compares type
/// names; the answer (and the offset of the T inside the object) is the same for every object of one
/// concrete type, so each concrete type pays the cast once.
template <typename T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_same_v<T, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    // A small open-addressed table by type; once it is fairly full, new types just take the cast.
    struct Known {
      const std::type_info* type = nullptr;
      bool isT = false;
      std::ptrdiff_t offset = 0;
    };
    constexpr std::size_t kSlots = 128;
    constexpr std::size_t kMaxKnown = 96;
    static thread_local std::array<Known, kSlots> known{};
    static thread_local std::size_t knownCount = 0;
    const std::type_info* type = &typeid(*component);
    std::size_t slot = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 57);
    for (; known[slot].type; slot = (slot + 1) % kSlots) {
      if (known[slot].type != type) continue;
      if (!known[slot].isT) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + known[slot].offset);
    }
    T* cast = dynamic_cast<T*>(component);
    if (knownCount < kMaxKnown) {
      known[slot] = {type, cast != nullptr,
                     cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0};
      ++knownCount;
    }
    return cast;
  }
}
}  // namespace detail

/// A node of the scene: a transform, components, a tag, a layer and an active flag.
/// Owned by its scene; created through Scene::CreateGameObject or Instantiate.
class GameObject : public Object {
 public:
  explicit GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }

  /// Adds a component. On a live object it wakes at once (Awake and OnEnable inside this call).
  /// T is the exact class built, so the frame messages it overrides are known here.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component), detail::FrameMessagesOf<T>(), detail::FamilyOf<T>());
    return ref;
  }

  /// The first component of type T (exact or derived), or null.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  /// The same into `out` (cleared first), so that a caller in the frame can keep one buffer.
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
  }
  /// Depth first from this object; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  /// The same into `out` (emptied first), for a caller that asks every frame and keeps the buffer.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (!includeInactive && !go.activeInHierarchy()) continue;
      if (auto* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// A child object parented to this one, with its local position at the origin.
  GameObject& CreateChild(std::string name);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const {
    // Asked for every object several times a frame; the parent walk only reruns after a hierarchy change.
    if (activeStamp_ == Transform::HierarchyStamp()) return activeCached_;
    return RefreshActiveInHierarchy();
  }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  /// The physics world takes the new layer for this object's colliders at its next step.
  void SetLayer(int layer);

  /// Survives scene loads (applies to the root of this object's hierarchy).
  bool persistent() const { return persistent_; }

  /// Its place in its scene's creation order (components count from the same counter).
  std::uint64_t creationSequence() const { return sequence_; }

 private:
  friend class Scene;
  friend class Component;
  /// A component whose class is not known at the call gets every frame message.
  /// It joins the registry of its family, if any, which only the compile-time class tells.
  void AttachComponent(std::unique_ptr<Component> component, FrameMessageMask messages = kAllFrameMessages,
                       ComponentFamily family = ComponentFamily::None);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  bool RefreshActiveInHierarchy() const;

  Scene* scene_;
  std::uint64_t sequence_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  mutable bool activeCached_ = true;
  mutable std::uint64_t activeStamp_ = 0;  // the Transform::HierarchyStamp() activeCached_ was taken at
  bool live_ = false;  // woken into the running scene (after instantiate or scene load completed)
  bool destroyRequested_ = false;  // Destroy was called on this very object (its hierarchy goes with it)
  bool persistent_ = false;
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine

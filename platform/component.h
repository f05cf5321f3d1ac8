#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/coroutine.h"
#include "platform/object.h"
#include "platform/ordered_list.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// The messages the frame loop sends to every runnable component that listens for them. A component
/// listens for those its class overrides (see detail::FrameMessagesOf).
enum class FrameMessage : std::uint8_t { FixedUpdate, Update, LateUpdate, ApplicationFocus };
inline constexpr std::size_t kFrameMessageCount = 4;
/// One bit per FrameMessage.
using FrameMessageMask = std::uint8_t;
constexpr FrameMessageMask FrameMessageBit(FrameMessage message) {
  return static_cast<FrameMessageMask>(1u << static_cast<unsigned>(message));
}
inline constexpr FrameMessageMask kAllFrameMessages = (1u << kFrameMessageCount) - 1;

/// Base of every component. The runtime calls the messages below in this order, never for an object that
/// was destroyed before its Start:
///   Awake, OnEnable (when the object first becomes active, inside Instantiate or the scene load),
///   Start (before the first FixedUpdate or Update), then every frame FixedUpdate (zero or more fixed steps),
///   Update, LateUpdate; OnDisable when disabled or deactivated; OnDestroy at the end of the frame of Destroy.
/// A message that throws is logged and the frame goes on.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  /// The enabled flag of the component itself (the engine's Behaviour.enabled).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  /// Starts a coroutine owned by this component: it runs at once up to its first wait, and is stopped when
  /// this component's object is destroyed or deactivated (not when the component is disabled).
  CoroutineHandle StartCoroutine(Coroutine coroutine);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();

  bool HasStarted() const { return started_; }
  bool HasAwoken() const { return awoken_; }

  // Engine messages.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  /// Animation events call a method by name; components that take them answer here.
  virtual bool OnAnimationEvent(const std::string& /*method*/) { return false; }

  /// The run-time type name, for log lines.
  std::string TypeName() const;

  /// The frame messages this component is sent (when runnable).
  FrameMessageMask frameMessages() const { return frameMessages_; }
  /// Its place in its scene's creation order, among components (objects count from the same counter).
  std::uint64_t creationSequence() const { return sequence_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  std::uint64_t sequence_ = 0;
  FrameMessageMask frameMessages_ = kAllFrameMessages;
  std::array<ListSlot, kFrameMessageCount> frameSlots_;
  ListSlot registrySlot_;  // in its family's registry, if it has one
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

namespace detail {
/// The frame messages that T, or a class between T and Component, overrides. `&T::Update` has the type
/// `void (Component::*)()` exactly when nothing below Component declares Update (a `using Component::Update`
/// included). When the name can't be taken (an overload set, a private or protected override), the
/// message counts as overridden: a needless call costs little, a missed one breaks the game.
template <typename T>
constexpr FrameMessageMask FrameMessagesOf() {
  static_assert(std::is_base_of_v<Component, T>);
  FrameMessageMask mask = 0;
  if (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
    mask |= FrameMessageBit(FrameMessage::FixedUpdate);
  if (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
    mask |= FrameMessageBit(FrameMessage::Update);
  if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
    mask |= FrameMessageBit(FrameMessage::LateUpdate);
  if (!requires { requires std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>; })
    mask |= FrameMessageBit(FrameMessage::ApplicationFocus);
  return mask;
}
}  // namespace detail

}  // namespace engine

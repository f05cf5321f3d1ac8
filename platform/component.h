#pragma once

#include <string>

#include "platform/coroutine.h"
#include "platform/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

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

 private:
  friend class GameObject;
  friend class Scene;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace engine

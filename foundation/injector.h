#pragma once

#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/runtime.h"

namespace Injection {

/// Field markers. C++ has no field attributes, so a component names its marked fields, in declaration
/// order, in DeclareInjectedFields: `fields.Add(camera_, InjectFromSceneAttribute{});`.
struct InjectFromSceneAttribute {};
struct InjectFromSelfAttribute {};

/// The marked fields of one component, in the order it declared them.
class InjectedFields {
 public:
  explicit InjectedFields(engine::Component& target) : target_(target) {}

  /// Filled with the first active object of T in the scene, or null.
  template <typename T>
  void Add(engine::Handle<T>& field, InjectFromSceneAttribute) {
    fills_.emplace_back([&field] { field = engine::FindObjectOfType<T>(); });
  }
  /// Filled with the T on the target's own game object, or null.
  template <typename T>
  void Add(engine::Handle<T>& field, InjectFromSelfAttribute) {
    fills_.emplace_back([&field, this] { field = target_.GetComponent<T>(); });
  }
  /// Both markers: the scene search wins and the self marker is not looked at.
  template <typename T>
  void Add(engine::Handle<T>& field, InjectFromSceneAttribute scene, InjectFromSelfAttribute) {
    Add(field, scene);
  }
  template <typename T>
  void Add(engine::Handle<T>& field, InjectFromSelfAttribute, InjectFromSceneAttribute scene) {
    Add(field, scene);
  }

 private:
  friend class Injector;
  engine::Component& target_;
  std::vector<std::function<void()>> fills_;
};

/// Implemented by components that have marked fields.
class Injectable {
 public:
  virtual ~Injectable() = default;
  virtual void DeclareInjectedFields(InjectedFields& fields) = 0;
};

class Injector {
 public:
  /// Fills every marked field of the target, in declaration order. A marked field is always assigned, so a
  /// reference the scene had placed there is overwritten with null when nothing is found.
  static void Inject(engine::Component& target) {
    auto* injectable = dynamic_cast<Injectable*>(&target);
    if (!injectable) return;
    InjectedFields fields(target);
    injectable->DeclareInjectedFields(fields);
    for (const auto& fill : fields.fills_) fill();
  }
};

}  // namespace Injection

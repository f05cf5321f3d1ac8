#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/transform.h"

/// Holds two children of its object and which of them is current. Toggling changes only that choice:
/// nothing is enabled, disabled or moved; readers of Current decide what the current child means.
class ChildSwapToggle : public engine::Component {
 public:
  /// The names of the two children, as the prefabs build them.
  static inline const std::string kFirstChildPath = "Weapon1";
  static inline const std::string kSecondChildPath = "Weapon2";

  engine::Handle<engine::Transform> first;
  engine::Handle<engine::Transform> current;
  engine::Handle<engine::Transform> second;

  void Start() override;
  /// The other child becomes current. Without both children it stays as it is.
  void Toggle();
  engine::Transform* Current() const { return current.Get(); }
};

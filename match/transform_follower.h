#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

/// Keeps its object exactly on the player's object (found by name at start), every frame.
class TransformFollower : public engine::Component {
 public:
  engine::Handle<engine::GameObject> target;

  void Start() override;
  void Update() override;

 private:
  bool warned_ = false;
};

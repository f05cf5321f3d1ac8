/*
 * Looks the transforms up anew on each call and keeps none, so a changed reference counts from the
 * next call.
 */
#pragma once

#include "platform/game_object.h"
#include "platform/transform.h"

/// Holds two object references set in the scene, with typed getters.
class ComponentRefs : public engine::Component {
 public:
  engine::Handle<engine::GameObject> firstObject;
  engine::Handle<engine::GameObject> secondObject;

  engine::Transform* GetFirst() const { return Lookup(firstObject); }
  engine::Transform* GetSecond() const { return Lookup(secondObject); }

 private:
  // An empty handle gives null before the object is touched, so callers must test the result.
  static engine::Transform* Lookup(const engine::Handle<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::Transform>() : nullptr;
  }
};

#pragma once

#include <algorithm>
#include <vector>

#include "platform/game_object.h"
#include "platform/scene.h"

/// Every existing component of class T (subclasses included), from its construction to its destruction,
/// for look-ups made every frame that would otherwise search the whole scene. T joins in its constructor
/// and leaves in its destructor, so the roster never holds a freed component.
///
/// The finds answer what the scene's FindObjectsOfType<T> / FindObjectOfType<T> answer, except inside the
/// Awake calls of a batch that is waking (a loaded scene or an instantiated prefab, which the scene search
/// sees whole from its first Awake on, and these see component by component as each wakes): awoken
/// components on objects active in the hierarchy, disabled ones and ones marked for destruction included,
/// in scene order (objects in creation order, then components in attach order, which is their ids' order).
template <typename T>
class InstanceRoster {
 public:
  static void Join(T& item) { Items().push_back(&item); }
  static void Leave(T& item) {
    auto& items = Items();
    items.erase(std::remove(items.begin(), items.end(), &item), items.end());
  }

  /// Fills `out` (emptied first) with the findable members of `scene`, in scene order.
  static void FindInScene(const engine::Scene& scene, std::vector<T*>& out) {
    out.clear();
    for (T* item : Items())
      if (Findable(*item, scene)) out.push_back(item);
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return Before(*a, *b); });
  }

  /// The component FindObjectOfType<T> gives: the first findable member of the first object in scene order.
  static T* FindFirstInScene(const engine::Scene& scene) {
    T* first = nullptr;
    for (T* item : Items())
      if (Findable(*item, scene) && (!first || Before(*item, *first))) first = item;
    return first;
  }

 private:
  static std::vector<T*>& Items() {
    // Never destroyed, so that a component freed during static destruction still finds it.
    static auto* items = new std::vector<T*>();
    return *items;
  }
  // Joined in the constructor, before the component is attached. Awoken means attached to an object of a
  // running scene (not a build in progress), which the scene search asks for too.
  static bool Findable(const T& item, const engine::Scene& scene) {
    if (!item.HasAwoken()) return false;
    const engine::GameObject& object = item.gameObject();
    return &object.scene() == &scene && object.activeInHierarchy();
  }
  static bool Before(const T& a, const T& b) {
    const auto objectA = a.gameObject().InstanceId();
    const auto objectB = b.gameObject().InstanceId();
    return objectA != objectB ? objectA < objectB : a.InstanceId() < b.InstanceId();
  }
};

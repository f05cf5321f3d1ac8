#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component_family.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ordered_list.h"

namespace engine {

/// A prefab is a builder: it adds and configures components (and children) on a fresh object that is not
/// yet awake. Instantiate wakes the whole hierarchy only once the builder is done.
struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

template <typename T>
class ComponentRegistry;

/// The running scene: the one owner of every game object. Objects of the previous scene that were marked
/// persistent stay in it across loads.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  /// A new root object. While a scene is being built it wakes with the scene; otherwise at once.
  GameObject& CreateGameObject(std::string name);
  GameObject& Instantiate(const Prefab& prefab, Vector3 position = {}, float rotation = 0.0f,
                          Transform* parent = nullptr);
  /// Marks the object and its children; they are freed at the end of the frame. Repeating it is harmless.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject& object);

  /// The first active object that has a T, in scene order (objects pending destruction included, as the
  /// engine finds them until the end of the frame).
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    // The type test first: it is cheap, and most objects fail it, which spares their parent walk.
    for (const auto& o : objects_) {
      if (!o->live_) continue;
      auto* t = o->GetComponent<T>();
      if (t && (includeInactive || o->activeInHierarchy())) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  /// The same into `out` (cleared first), so that a caller in the frame can keep one buffer.
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (const auto& o : objects_) {
      if (!o->live_) continue;
      bool checked = includeInactive;
      for (const auto& c : o->components()) {
        T* t = detail::ComponentCast<T>(c.get());
        if (!t) continue;
        if (!checked) {
          if (!o->activeInHierarchy()) break;
          checked = true;
        }
        out.push_back(t);
      }
    }
  }
  /// The scene's registry of T (a registered family: Animator, Renderer, UICanvas, Camera or EventSystem),
  /// which finds what FindObjectsOfType<T> finds without walking the scene.
  template <typename T>
  ComponentRegistry<T> Registry() const;

  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;

  std::size_t ObjectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  /// For tests that compare the message lists with a walk over every object and component (the loop the
  /// lists stand in for, sending each message only to the components whose class overrides it), and that
  /// watch which component gets which frame message. Not for game code.
  void SetFrameMessageWalkForTesting(bool walkEverything) { walkForTesting_ = walkEverything; }
  using FrameMessageObserver = std::function<void(FrameMessage, const Component&)>;
  void SetFrameMessageObserverForTesting(FrameMessageObserver observer) { observerForTesting_ = std::move(observer); }

 private:
  friend class Runtime;
  friend class GameObject;
  friend class Component;
  template <typename T>
  friend class ComponentRegistry;

  /// A component is in its family's registry from attach to free (enabling, disabling and activating
  /// leave it there, queries test them when they read it).
  void JoinRegistry(Component& component, ComponentFamily family);
  /// What FindObjectsOfType finds: components of live objects, active ones unless inactive ones are asked for.
  static bool Findable(const Component& component, bool includeInactive) {
    const GameObject& object = component.gameObject();
    return object.live_ && (includeInactive || object.activeInHierarchy());
  }

  void BeginBuild(std::string name, int buildIndex);
  void EndBuild();
  /// Wakes every object from index `first` on that is not yet live (a built scene or an instantiated batch).
  void WakeRootsFrom(std::size_t first);
  void Wake(GameObject& root);
  void WakeObject(GameObject& object);
  void WakeComponent(Component& component);
  void DisableSubtree(GameObject& object);
  void EnableSubtree(GameObject& object);
  void CallEnable(Component& component);
  void CallDisable(Component& component);
  void QueueStart(Component& component);
  void RunPendingStarts();
  std::vector<GameObject*> TakeObjectBuffer();
  void ReturnObjectBuffer(std::vector<GameObject*>&& buffer);
  /// Frees everything marked; repeats while OnDestroy marks more.
  void FlushDestroyed();
  /// Marks every object that is not persistent, then frees it.
  void UnloadNonPersistent();
  void DestroyAll();
  void MarkSubtree(GameObject& object);

  std::uint64_t NextSequence() { return ++sequenceCounter_; }
  /// From attach to free a component is in the list of every frame message it listens for; enabling,
  /// disabling and activating leave the lists alone, the runnable test is made when the entry is reached.
  void JoinFrameLists(Component& component);
  /// Calls fn(component) for every component that listens for `message` and is runnable when reached
  /// (started, enabled, not marked for destruction, on a live, active object not marked either), in scene
  /// order: objects in creation order, then components in attach order. A component added during the
  /// pass is not called (it has not started); one destroyed or freed during it is skipped.
  template <typename Fn>
  void SendFrameMessage(FrameMessage message, Fn&& fn);
  template <typename Fn>
  void ForEachRunnable(Fn&& fn);

  std::string name_;
  int buildIndex_ = -1;
  bool building_ = false;
  std::vector<GameObject*> builtRoots_;
  std::uint64_t sequenceCounter_ = 0;
  // Before objects_, so that it outlives the components whose slots point into it.
  std::array<OrderedList<Component>, kFrameMessageCount> frameLists_;
  // Before objects_, so that they too outlive the components whose slots point into them. Queries settle them,
  // which changes no answer, hence mutable.
  mutable std::array<OrderedList<Component>, kComponentFamilyCount> registries_;
  bool walkForTesting_ = false;
  FrameMessageObserver observerForTesting_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Handle<Component>> pendingStarts_;
  std::vector<Handle<Component>> spareStarts_;
  // Object lists for the subtree walks, kept from walk to walk. A walk takes one and gives it back, so a walk
  // started from a message inside another gets a list of its own.
  std::vector<std::vector<GameObject*>> spareObjectBuffers_;
  bool destroyQueued_ = false;
};

template <typename Fn>
void Scene::SendFrameMessage(FrameMessage message, Fn&& fn) {
  if (walkForTesting_) [[unlikely]] {
    const FrameMessageMask bit = FrameMessageBit(message);
    ForEachRunnable([&](Component& c) {
      if (!(c.frameMessages_ & bit)) return;
      if (observerForTesting_) observerForTesting_(message, c);
      fn(c);
    });
    return;
  }
  frameLists_[static_cast<std::size_t>(message)].ForEach([&](Component& c) {
    if (!c.started_ || !c.enabled_ || c.IsDestroyPending()) return;
    const GameObject& o = *c.gameObject_;
    if (!o.live_ || o.IsDestroyPending() || !o.activeInHierarchy()) return;
    if (observerForTesting_) [[unlikely]]
      observerForTesting_(message, c);
    fn(c);
  });
}

/// The members of one component family in scene order (objects in creation order, then components in attach
/// order), found as FindObjectsOfType finds them: disabled ones and ones marked for destruction stay
/// findable until they are freed, objects not yet woken (a prefab being built) are not. A query made in
/// the middle of a pass over the same registry sees what was added since, in its place. Nothing here
/// allocates, so the frame's own look-ups cost no memory.
template <typename T>
class ComponentRegistry {
  static_assert(detail::kIsFamilyRoot<T>, "only the registered classes have a registry");

 public:
  /// fn(T&) for every member FindObjectsOfType<T>(includeInactive) would return, in the same order. fn may
  /// return bool: false ends the query.
  template <typename Fn>
  void ForEach(Fn&& fn, bool includeInactive = false) const {
    list_.ForEachIncludingNew([&](Component& c) {
      if (!Scene::Findable(c, includeInactive)) return true;
      if constexpr (std::is_same_v<std::invoke_result_t<Fn&, T&>, bool>) {
        return fn(static_cast<T&>(c));
      } else {
        fn(static_cast<T&>(c));
        return true;
      }
    });
  }
  /// The first findable member for which pred(T&) holds, or null.
  template <typename Pred>
  T* First(Pred&& pred, bool includeInactive = false) const {
    T* found = nullptr;
    ForEach(
        [&](T& t) {
          if (!pred(t)) return true;
          found = &t;
          return false;
        },
        includeInactive);
    return found;
  }
  /// Whether a query would find this member now.
  static bool Finds(const T& member, bool includeInactive = false) { return Scene::Findable(member, includeInactive); }
  /// Replaces `out` with the findable members (its capacity is kept, so a buffer reused every frame settles).
  void Collect(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    ForEach([&](T& t) { out.push_back(&t); }, includeInactive);
  }

  /// A pass for a system that calls into game code: fn(T&) for every member there was when it began,
  /// findable or not, in scene order. Members added during it are left for the next pass, freed ones are
  /// skipped.
  template <typename Fn>
  void Pass(Fn&& fn) const {
    list_.ForEach([&](Component& c) { fn(static_cast<T&>(c)); });
  }

 private:
  friend class Scene;
  explicit ComponentRegistry(OrderedList<Component>& list) : list_(list) {}
  OrderedList<Component>& list_;
};

template <typename T>
ComponentRegistry<T> Scene::Registry() const {
  return ComponentRegistry<T>(registries_[static_cast<std::size_t>(detail::FamilyOf<T>()) - 1]);
}

/// Calls fn(component) for every started, enabled component of an active live object, in scene order.
/// Objects and components added during the walk are not visited; destroyed ones are skipped. The frame
/// messages went this way before their lists; tests still compare the two.
template <typename Fn>
void Scene::ForEachRunnable(Fn&& fn) {
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o->live_ || o->IsDestroyPending() || !o->activeInHierarchy()) continue;
    const std::size_t componentCount = o->components_.size();
    for (std::size_t j = 0; j < componentCount && j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (!c->started_ || !c->enabled_ || c->IsDestroyPending()) continue;
      fn(*c);
      if (o->IsDestroyPending() || !o->activeInHierarchy()) break;
    }
  }
}

}  // namespace engine

#include "platform/scene.h"

#include <algorithm>
#include <functional>

#include "platform/log.h"
#include "platform/runtime.h"

namespace engine {
namespace {

void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() { DestroyAll(); }

void Scene::JoinFrameLists(Component& component) {
  const OrderKey key{component.gameObject_->sequence_, component.sequence_};
  for (std::size_t i = 0; i < kFrameMessageCount; ++i) {
    if (component.frameMessages_ & FrameMessageBit(static_cast<FrameMessage>(i)))
      frameLists_[i].Add(component, key, component.frameSlots_[i]);
  }
}

void Scene::JoinRegistry(Component& component, ComponentFamily family) {
  if (family == ComponentFamily::None) return;
  registries_[static_cast<std::size_t>(family) - 1].Add(
      component, OrderKey{component.gameObject_->sequence_, component.sequence_}, component.registrySlot_);
}

void Scene::BeginBuild(std::string name, int buildIndex) {
  name_ = std::move(name);
  buildIndex_ = buildIndex;
  building_ = true;
}

void Scene::EndBuild() {
  building_ = false;
  WakeRootsFrom(0);
}

void Scene::WakeRootsFrom(std::size_t first) {
  // The whole batch is findable from its first Awake on, as a loaded scene is before it wakes; then the roots
  // wake in scene order.
  // An object instantiated under a parent that is already live is the root of its own batch.
  std::vector<GameObject*> batch = TakeObjectBuffer();
  std::vector<GameObject*> roots = TakeObjectBuffer();
  for (std::size_t i = first; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->live_) continue;
    batch.push_back(o);
    const Transform* parent = o->transform().parent();
    if (!parent || parent->gameObject().live_) roots.push_back(o);
  }
  for (GameObject* o : batch) o->live_ = true;
  for (GameObject* root : roots) Wake(*root);
  ReturnObjectBuffer(std::move(batch));
  ReturnObjectBuffer(std::move(roots));
}

std::vector<GameObject*> Scene::TakeObjectBuffer() {
  if (spareObjectBuffers_.empty()) return {};
  std::vector<GameObject*> buffer = std::move(spareObjectBuffers_.back());
  spareObjectBuffers_.pop_back();
  return buffer;
}

void Scene::ReturnObjectBuffer(std::vector<GameObject*>&& buffer) {
  buffer.clear();
  spareObjectBuffers_.push_back(std::move(buffer));
}

GameObject& Scene::CreateGameObject(std::string objectName) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(objectName)));
  GameObject& object = *objects_.back();
  // Inside a scene build or a prefab builder the object waits for the whole hierarchy to be complete.
  object.live_ = !building_;
  return object;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Vector3 position, float rotation, Transform* parent) {
  const bool wasBuilding = building_;
  building_ = true;
  const std::size_t firstNew = objects_.size();
  GameObject& root = CreateGameObject(prefab.name.empty() ? std::string("Object") : prefab.name);
  if (parent) root.transform().SetParent(parent, false);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  if (prefab.build) {
    try {
      prefab.build(root);
    } catch (const std::exception& e) {
      Log::Error("Prefab '" + prefab.name + "' failed to build: " + e.what());
    }
  }
  building_ = wasBuilding;
  // Prefabs the builder instantiated as separate roots wake with this one, after it.
  if (!building_) WakeRootsFrom(firstNew);
  return root;
}

void Scene::Wake(GameObject& root) {
  std::vector<GameObject*> subtree = TakeObjectBuffer();
  CollectSubtree(root, subtree);
  for (GameObject* o : subtree) o->live_ = true;
  for (GameObject* o : subtree) {
    if (o->activeInHierarchy() && !o->IsDestroyPending()) WakeObject(*o);
  }
  ReturnObjectBuffer(std::move(subtree));
}

void Scene::WakeObject(GameObject& object) {
  const std::size_t count = object.components_.size();
  for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.awoken_) {
      WakeComponent(c);
    } else if (c.enabled_ && !c.enableCalled_) {
      CallEnable(c);
      if (!c.started_) QueueStart(c);
    }
    if (!object.activeInHierarchy()) break;
  }
}

void Scene::WakeComponent(Component& component) {
  if (component.awoken_) return;
  component.awoken_ = true;
  Runtime::Guard(component, "Awake", [&] { component.Awake(); });
  if (component.enabled_ && component.gameObject().activeInHierarchy()) CallEnable(component);
  QueueStart(component);
}

void Scene::CallEnable(Component& component) {
  if (component.enableCalled_) return;
  component.enableCalled_ = true;
  Runtime::Guard(component, "OnEnable", [&] { component.OnEnable(); });
}

void Scene::CallDisable(Component& component) {
  if (!component.enableCalled_) return;
  component.enableCalled_ = false;
  Runtime::Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void Scene::EnableSubtree(GameObject& object) {
  std::vector<GameObject*> subtree = TakeObjectBuffer();
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    if (o->activeInHierarchy() && !o->IsDestroyPending()) WakeObject(*o);
  }
  ReturnObjectBuffer(std::move(subtree));
}

void Scene::DisableSubtree(GameObject& object) {
  std::vector<GameObject*> subtree = TakeObjectBuffer();
  CollectSubtree(object, subtree);
  Runtime* rt = Runtime::Current();
  for (GameObject* o : subtree) {
    for (const auto& c : o->components_) {
      CallDisable(*c);
      if (rt) rt->StopCoroutinesOf(*c);
    }
  }
  ReturnObjectBuffer(std::move(subtree));
}

void Scene::QueueStart(Component& component) {
  if (!component.started_) pendingStarts_.emplace_back(&component);
}

void Scene::RunPendingStarts() {
  while (!pendingStarts_.empty()) {
    // The queue keeps the spare's capacity and the spare this batch's, so queueing reuses memory.
    std::vector<Handle<Component>> batch = std::move(spareStarts_);
    spareStarts_.clear();
    batch.clear();
    batch.swap(pendingStarts_);
    for (const auto& handle : batch) {
      Component* c = handle.Get();
      if (!c || c->started_ || c->IsDestroyPending() || c->gameObject().IsDestroyPending()) continue;
      // Not runnable yet: enabling the component or activating its object queues it again.
      if (!c->isActiveAndEnabled()) continue;
      c->started_ = true;
      Runtime::Guard(*c, "Start", [c] { c->Start(); });
    }
    batch.clear();
    if (batch.capacity() > spareStarts_.capacity()) spareStarts_ = std::move(batch);
  }
}

void Scene::MarkSubtree(GameObject& object) {
  object.destroyRequested_ = true;
  const auto mark = [](const auto& self, GameObject& o) -> void {
    o.destroyPending_ = true;
    for (Transform* child : o.transform().children()) self(self, child->gameObject());
  };
  mark(mark, object);
  destroyQueued_ = true;
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  MarkSubtree(*object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->IsDestroyPending()) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Warning("A transform can't be destroyed on its own; destroy its game object instead");
    return;
  }
  component->destroyPending_ = true;
  destroyQueued_ = true;
}

void Scene::DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().persistent_ = true; }

void Scene::FlushDestroyed() {
  Runtime* rt = Runtime::Current();
  while (destroyQueued_) {
    destroyQueued_ = false;
    // What goes is the hierarchy as it stands now: a child created or moved under a destroyed object since
    // its Destroy goes with it, one moved out from under it stays.
    for (const auto& o : objects_) {
      bool requested = false;
      for (const Transform* t = &o->transform(); t && !requested; t = t->parent())
        requested = t->gameObject().destroyRequested_;
      o->destroyPending_ = requested;
    }
    std::vector<std::vector<GameObject*>> hierarchies;
    std::vector<Component*> doomedComponents;
    for (const auto& o : objects_) {
      if (o->IsDestroyPending()) {
        const Transform* parent = o->transform().parent();
        if (!parent || !parent->gameObject().IsDestroyPending()) {
          hierarchies.emplace_back();
          CollectSubtree(*o, hierarchies.back());
        }
        continue;
      }
      for (const auto& c : o->components_)
        if (c->IsDestroyPending()) doomedComponents.push_back(c.get());
    }
    // Messages first, while everything doomed is still whole: for each destroyed hierarchy every OnDisable,
    // then every OnDestroy.
    for (const auto& hierarchy : hierarchies) {
      for (GameObject* o : hierarchy)
        for (const auto& c : o->components_) CallDisable(*c);
      for (GameObject* o : hierarchy)
        for (const auto& c : o->components_)
          if (c->awoken_ && !dynamic_cast<Transform*>(c.get()))
            Runtime::Guard(*c, "OnDestroy", [&c] { c->OnDestroy(); });
    }
    for (Component* c : doomedComponents) {
      CallDisable(*c);
      if (c->awoken_) Runtime::Guard(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // The backends finish with them (the survivors of their physics pairs hear the exits), and their
    // coroutine frames go, before any of them is freed.
    if (rt) rt->BeforeFree();
    std::vector<GameObject*> doomed;
    for (const auto& hierarchy : hierarchies) doomed.insert(doomed.end(), hierarchy.begin(), hierarchy.end());
    // Then free them.
    for (Component* c : doomedComponents) {
      auto& list = c->gameObject_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    // Break every hierarchy link of the doomed objects first, so no transform points at a freed one.
    for (GameObject* o : doomed) {
      o->transform().DetachFromParent();
      for (Transform* child : o->transform().children_) child->parent_ = nullptr;
      ++Transform::hierarchyStamp_;
      o->transform().children_.clear();
    }
    // Only what has had its messages goes now: an object that an OnDisable or OnDestroy above marked is
    // still whole, and goes in the next round with messages of its own.
    std::sort(doomed.begin(), doomed.end(), std::less<>());
    auto keep = std::stable_partition(objects_.begin(), objects_.end(), [&doomed](const auto& o) {
      return !std::binary_search(doomed.begin(), doomed.end(), o.get(), std::less<>());
    });
    std::vector<std::unique_ptr<GameObject>> freed(std::make_move_iterator(keep),
                                                   std::make_move_iterator(objects_.end()));
    objects_.erase(keep, objects_.end());
    freed.clear();
  }
}

void Scene::UnloadNonPersistent() {
  for (const auto& o : objects_) {
    if (!o->transform().parent() && !o->persistent_) MarkSubtree(*o);
  }
  FlushDestroyed();
}

void Scene::DestroyAll() {
  for (const auto& o : objects_) MarkSubtree(*o);
  FlushDestroyed();
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->live_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->live_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  return out;
}

GameObject* Scene::Find(std::string_view objectName) const {
  for (const auto& o : objects_)
    if (o->live_ && o->activeInHierarchy() && o->name() == objectName) return o.get();
  return nullptr;
}

}  // namespace engine

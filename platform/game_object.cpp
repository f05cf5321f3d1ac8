/*
 * Builds objects with their transform, attaches components and keeps the active state, leaving
 * wake-ups, enabling and disabling to the scene. An object counts as active only if it and all its
 * parents are switched on; that answer is cached per object and stamped with a shared hierarchy
 * counter, which SetActive advances to make the caches stale.
 */
#include "platform/game_object.h"

#include "platform/physics_world.h"
#include "platform/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), sequence_(scene.NextSequence()) {
  SetName(std::move(name));
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform->sequence_ = scene_->NextSequence();
  transform->frameMessages_ = detail::FrameMessagesOf<Transform>();
  // The transform does not go through AttachComponent, so it is marked as already awake and
  // started here.
  transform->awoken_ = true;
  transform->started_ = true;
  transform_ = transform.get();
  scene_->JoinFrameLists(*transform);
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Components go first, in reverse order of addition, while the object is still whole.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, FrameMessageMask messages,
                                 ComponentFamily family) {
  component->gameObject_ = this;
  component->sequence_ = scene_->NextSequence();
  component->frameMessages_ = messages;
  // Taken before the move below empties the pointer.
  Component& ref = *component;
  scene_->JoinFrameLists(ref);
  scene_->JoinRegistry(ref, family);
  components_.push_back(std::move(component));
  if (live_ && activeInHierarchy()) scene_->WakeComponent(ref);
}

GameObject& GameObject::CreateChild(std::string childName) {
  GameObject& child = scene_->CreateGameObject(std::move(childName));
  child.transform().SetParent(transform_, false);
  return child;
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  if (!transform_->collidersHere_.empty())
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->LayerChanged(*this);
}

bool GameObject::RefreshActiveInHierarchy() const {
  bool active = true;
  for (const Transform* t = transform_; t && active; t = t->parent())
    active = t->gameObject().activeSelf_;
  activeCached_ = active;
  activeStamp_ = Transform::hierarchyStamp_;
  return active;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  // Must come after wasActive is read and before nowActive, which would otherwise return the
  // cached answer. A child under an inactive parent gets false both times, so neither scene call
  // runs.
  ++Transform::hierarchyStamp_;
  if (!live_) return;
  const bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) scene_->DisableSubtree(*this);
  if (!wasActive && nowActive) scene_->EnableSubtree(*this);
}

}  // namespace engine

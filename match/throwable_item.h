#pragma once

#include <cstdint>

#include "foundation/injector.h"
#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/rigidbody_2d.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

enum class ItemState : std::int32_t { Free = 0, Carried = 1, Thrown = 2 };

/// What a renderer shows an item with. The item's sprites are drawn from shapes, so a material is a tint.
struct ItemMaterial {
  engine::Color color = engine::Color::White();
  bool operator==(const ItemMaterial&) const = default;
};

/// A loose physics object on the stage that a character can pick up, carry and throw. While it flies faster
/// than `dangerVelocity` it shows its danger marker; once slower than `pickupVelocity` it is free again. Any
/// collision with a hittable deals that hittable one hit along the impact.
class ThrowableItem : public engine::Component, public Injection::Injectable {
 public:
  /// The velocity required for this item to become dangerous.
  float dangerVelocity = 6.0f;
  ItemMaterial defaultMaterial;
  /// The velocity when the object can be picked up again.
  float pickupVelocity = 1.0f;
  ItemMaterial highlightMaterial;
  engine::Handle<engine::GameObject> dangerMarker;
  engine::Prefab dangerMarkerPrefab;
  /// The item's own body, filled from its object in Awake.
  engine::Handle<engine::Rigidbody2D> body;
  /// When not set, the first sprite renderer on the item or its children.
  engine::Handle<engine::SpriteRenderer> itemRenderer;
  ItemState state = ItemState::Free;
  float stateTime = 0.0f;
  /// What launched it (a laser sensor); kept for whoever wants to know, not read by the item.
  engine::Handle<engine::Transform> launcher;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;

  /// Into `holder`'s hand: kinematic, still, at the holder's origin, mirrored with it and at its own size
  /// whatever the holder's scale. From any state, also out of another holder's hand.
  void PickUp(engine::Transform& holder);
  /// Out of the hand (if any) as a dynamic body, pushed by `impulse`.
  void Throw(engine::Vector2 impulse);
  /// Free, dynamic and out of the hand, where it is.
  void Release();
  /// Shows the highlight for this frame; call it every frame the item should stay highlighted.
  void Highlight();
  void ClearHighlight();

 private:
  void SetState(ItemState next);
  void SetMaterial(const ItemMaterial& material);
  void LeaveHand();
  bool Usable(const char* action);
  bool OverlapsHolder() const;
  bool IsHolder(const engine::GameObject& object) const;

  // The last holder is spared while the item still sits inside it after leaving its hand, so that letting go
  // of an item does not hit the one who held it.
  engine::Handle<engine::GameObject> lastHolder_;
  bool sparingHolder_ = false;
  long highlightFrame_ = -1;
  bool warnedNoBody_ = false;
};

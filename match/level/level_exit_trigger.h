#pragma once

#include "foundation/injector.h"
#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/game_object.h"

class LevelSandboxManager;

/// The door piece of generated levels: a closed door is an entrance, where the character appears; an open
/// door is the exit, which leads the character to the next level.
class LevelExitTrigger : public engine::Component, public Injection::Injectable {
 public:
  engine::Handle<LevelSandboxManager> sandbox;
  /// Shown while the door is open (the door's look).
  engine::Handle<engine::GameObject> openLook;

  void DeclareInjectedFields(Injection::InjectedFields& fields) override;
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  bool IsOpen() const { return isOpen; }
  void SetIsOpen(bool open);

 private:
  bool isOpen = false;
};

/*
 * Ends the level at an open door: when a collider tagged as player enters it, the character is
 * destroyed and the sandbox manager builds the next level.
 */
#include "match/level/level_exit_trigger.h"

#include "foundation/tags.h"
#include "match/level/level_sandbox_manager.h"
#include "platform/transform.h"

void LevelExitTrigger::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(sandbox, Injection::InjectFromSceneAttribute{});
}

void LevelExitTrigger::Awake() {
  Injection::Injector::Inject(*this);
  SetIsOpen(isOpen);
}

void LevelExitTrigger::SetIsOpen(bool open) {
  isOpen = open;
  if (engine::GameObject* look = openLook.Get()) look->SetActive(open);
}

void LevelExitTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isOpen || !other.gameObject().CompareTag(Tags::Player)) return;
  // The collider may sit on a child object, so the root is destroyed.
  gameObject().scene().Destroy(&other.transform().root().gameObject());
  if (LevelSandboxManager* manager = sandbox.Get()) manager->Regenerate();
}

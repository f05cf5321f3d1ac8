#include "match/drop_button.h"

#include "match/player_controller.h"
#include "platform/application.h"
#include "platform/event_system.h"
#include "platform/log.h"
#include "platform/runtime.h"

void DropButton::DeclareInjectedFields(Injection::InjectedFields& fields) {
  fields.Add(button, Injection::InjectFromSelfAttribute{});
}

void DropButton::Awake() {
  Injection::Injector::Inject(*this);
  if (!button) {
    engine::Log::Warning("DropButton on '" + gameObject().name() + "' has no button to listen to");
    return;
  }
  // The button lives on this object, so it never calls a listener after this component is gone.
  button->onClick.AddListener([this] { OnClick(); });
}

void DropButton::OnEnable() { engine::Cursor::SetVisible(true); }

void DropButton::OnClick() {
  // The button is for the pointer only: it lets go of the selection, so that the menu submit action (which
  // shares keys with play) never presses it again.
  if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
  if (auto* character = engine::FindObjectOfType<PlayerController>()) character->DropItem();
}

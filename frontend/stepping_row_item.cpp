/*
 * Turns horizontal menu input into the step calls that derived rows implement.
 */
#include "frontend/stepping_row_item.h"

#include "frontend/menu_input.h"
#include "platform/event_system.h"
#include "platform/input_actions.h"

void SteppingRowItem::Update() {
  const engine::EventSystem* system = engine::EventSystem::current();
  // Every row gets this update, so without the selection check one press would step them all.
  if (!system || system->currentSelectedGameObject() != &gameObject()) return;
  if (MenuInput::ButtonDown(engine::InputAction::MenuX)) {
    StepNext();
  } else if (MenuInput::NegativeButtonDown(engine::InputAction::MenuX)) {
    StepPrevious();
  }
}

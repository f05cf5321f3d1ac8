#include "frontend/menu_input.h"

#include "platform/input_player.h"
#include "platform/ui_input_module.h"

namespace MenuInput {

std::vector<engine::InputPlayer*> Players() { return engine::UIInputModule::DrivingPlayers(); }

bool AnyButtonDown() {
  for (engine::InputPlayer* player : Players())
    if (player->GetAnyButtonDown()) return true;
  return false;
}

bool ButtonDown(int action) {
  for (engine::InputPlayer* player : Players())
    if (player->GetButtonDown(action)) return true;
  return false;
}

bool NegativeButtonDown(int action) {
  for (engine::InputPlayer* player : Players())
    if (player->GetNegativeButtonDown(action)) return true;
  return false;
}

bool Button(int action) {
  for (engine::InputPlayer* player : Players())
    if (player->GetButton(action)) return true;
  return false;
}

}  // namespace MenuInput

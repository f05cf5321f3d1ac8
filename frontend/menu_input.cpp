#include "frontend/menu_input.h"

#include "platform/input_player.h"
#include "platform/input_system.h"
#include "platform/ui_input_module.h"

namespace MenuInput {
namespace {

/// Whether any player the menus listen to passes `read`; walks the players in place, as menus ask every frame.
template <typename Read>
bool AnyDrivingPlayer(Read read) {
  for (engine::InputPlayer* player : engine::InputSystem::Get().Players())
    if (engine::UIInputModule::Drives(*player) && read(*player)) return true;
  return false;
}

}  // namespace

std::vector<engine::InputPlayer*> Players() { return engine::UIInputModule::DrivingPlayers(); }

bool AnyButtonDown() {
  return AnyDrivingPlayer([](const engine::InputPlayer& p) { return p.GetAnyButtonDown(); });
}

bool ButtonDown(int action) {
  return AnyDrivingPlayer([action](const engine::InputPlayer& p) { return p.GetButtonDown(action); });
}

bool NegativeButtonDown(int action) {
  return AnyDrivingPlayer([action](const engine::InputPlayer& p) { return p.GetNegativeButtonDown(action); });
}

bool Button(int action) {
  return AnyDrivingPlayer([action](const engine::InputPlayer& p) { return p.GetButton(action); });
}

}  // namespace MenuInput

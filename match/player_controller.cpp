#include "match/player_controller.h"

#include <string>

#include "platform/input_system.h"
#include "platform/log.h"

void PlayerController::Initialize() {
  engine::InputPlayer* player = engine::InputSystem::Get().GetPlayer(playerId);
  if (!player || playerId == engine::InputPlayer::kSystemId) {
    engine::Log::Error("Player character: no input player " + std::to_string(playerId) + "; it takes no input");
    inputId_ = -2;
    return;
  }
  inputId_ = player->id();
}

engine::InputPlayer* PlayerController::Input() const {
  if (inputId_ < 0) return nullptr;
  return engine::InputSystem::Get().GetPlayer(inputId_);
}

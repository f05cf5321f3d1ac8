#include "frontend/menu_action_items.h"

#include "match/hud/game_ui.h"
#include "platform/application.h"
#include "platform/log.h"

void QuitButton::OnClick() { engine::Application::Quit(); }

void OpenUrlButton::OnClick() { engine::Application::OpenURL(url); }

void PauseButton::OnClick() {
  if (GameUI* ui = GameUI::Instance()) {
    ui->TogglePause(nullptr);
  } else {
    engine::Log::Info("Pause entry clicked in a scene without a pause controller");
  }
}

#include "frontend/menu_action_items.h"

#include "platform/application.h"
#include "platform/log.h"

void QuitButton::OnClick() { engine::Application::Quit(); }

void OpenUrlButton::OnClick() { engine::Application::OpenURL(url); }

void PauseButton::OnClick() { engine::Log::Info("Pause entry clicked: this scene has no pause controller yet"); }

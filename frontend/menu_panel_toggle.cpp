#include "frontend/menu_panel_toggle.h"

void MenuPanelToggle::OnClick() {
  if (ShowAndHide()) StartCoroutine(SelectRoutine());
}

void MenuPanelToggle::OnSelected() { ShowAndHide(); }

void MenuPanelToggle::OnPointerEnter(const engine::UIEventData& /*data*/) {}

bool MenuPanelToggle::ShowAndHide() {
  for (const auto& handle : panelsToShow) {
    engine::GameObject* panel = handle.Get();
    if (!panel) continue;
    if (panel->activeInHierarchy()) return false;
    panel->SetActive(true);
  }
  for (const auto& handle : panelsToHide) {
    engine::GameObject* panel = handle.Get();
    if (!panel) continue;
    if (!panel->activeInHierarchy()) return false;
    panel->SetActive(false);
  }
  return true;
}

engine::Coroutine MenuPanelToggle::SelectRoutine() {
  co_await engine::WaitForSecondsRealtime{kSelectDelay};
  if (engine::Selectable* target = selectOnShow.Get()) target->Select();
}

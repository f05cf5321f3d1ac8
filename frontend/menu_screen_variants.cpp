#include "frontend/menu_screen_variants.h"

#include "frontend/menu_sounds.h"

void MenuMusicStarter::OnEnable() {
  MenuScreen::OnEnable();
  PlayMenuSound(&AudioManager::menuShowSound);
}

MenuItem* ComponentRef::GetDefaultItem() {
  engine::GameObject* target = selectTarget.Get();
  return target ? target->GetComponent<MenuItem>() : nullptr;
}

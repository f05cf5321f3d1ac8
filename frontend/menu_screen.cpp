#include "frontend/menu_screen.h"

#include "foundation/music_player.h"
#include "frontend/menu_input.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/ui_selectable.h"

void MenuScreen::Awake() {
  items.clear();
  for (const auto& group : groups) {
    engine::Component* root = group.Get();
    if (!root) continue;
    const auto found = root->gameObject().GetComponentsInChildren<MenuItem>(true);
    for (std::size_t j = 0; j < found.size(); ++j) {
      found[j]->SetAppearDelay(static_cast<float>(j) * MenuItem::kStaggerSeconds);
      items.emplace_back(found[j]);
    }
  }
}

void MenuScreen::OnEnable() {
  if (music.HasClip()) {
    MusicPlayer* player = MusicPlayer::Instance();
    if (player && !player->IsPlaying()) player->Play(music, intro, true);
  }
  if (!items.empty()) StartCoroutine(SelectDefaultRoutine());
}

void MenuScreen::Update() {
  const engine::EventSystem* system = engine::EventSystem::current();
  if (system && !system->currentSelectedGameObject() && MenuInput::AnyButtonDown())
    StartCoroutine(SelectDefaultRoutine());
}

MenuItem* MenuScreen::GetDefaultItem() {
  for (const auto& item : items)
    if (MenuItem* entry = item.Get(); entry && entry->isActiveAndEnabled()) return entry;
  return nullptr;
}

void MenuScreen::HideAll() {
  for (const auto& item : items)
    if (MenuItem* entry = item.Get()) entry->Slide(true);
}

engine::Coroutine MenuScreen::SelectDefaultRoutine() {
  co_await engine::WaitForSecondsRealtime{kSelectDelay};
  MenuItem* entry = GetDefaultItem();
  if (!entry) co_return;
  engine::Button* button = entry->button();
  if (!button || button->IsSelected()) co_return;  // already there: no selection, so nothing to keep silent
  entry->SkipSelectSound(true);
  button->Select();
}

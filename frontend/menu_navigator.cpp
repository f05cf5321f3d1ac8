#include "frontend/menu_navigator.h"

#include "foundation/math_util.h"
#include "frontend/hold_button_item.h"
#include "frontend/menu_input.h"
#include "match/hud/menu_state_animator.h"
#include "platform/application.h"
#include "platform/event_system.h"
#include "platform/input_system.h"
#include "platform/legacy_input.h"
#include "platform/log.h"

void MenuNavigator::Awake() {
  if (!ClaimInstance()) return;
  menus.clear();
  for (MenuScreen* page : gameObject().GetComponentsInChildren<MenuScreen>(true)) menus.emplace_back(page);
}

void MenuNavigator::Start() {
  if (!IsInstance()) return;
  if (MenuStateAnimator* transition = MenuStateAnimator::Instance()) {
    transition->SetState(0);
  } else {
    engine::Log::Warning("The menu scene has no screen transition to open");
  }
}

void MenuNavigator::OnEnable() {
  if (IsInstance()) StartCoroutine(StartRoutine());
}

engine::Coroutine MenuNavigator::StartRoutine() {
  co_await engine::WaitForEndOfFrame{};
  if (history_.empty()) {
    OpenMenu(currentMenu);
    co_return;
  }
  const MenuId top = history_.back();
  for (HoldButtonItem* item : gameObject().GetComponentsInChildren<HoldButtonItem>(true)) {
    if (item->targetMenu != top) continue;
    // Run here: the entry may sit on a page that is hidden, where nothing of its own can run.
    StartCoroutine(HoldButtonItem::OpenMenuAfterWait(top));
    co_return;
  }
  OpenMenu(top);
}

void MenuNavigator::OpenMenu(MenuId id) {
  currentMenu = id;
  if (engine::EventSystem* system = engine::EventSystem::current()) system->SetSelectedGameObject(nullptr);
  bool found = false;
  for (const auto& handle : menus) {
    MenuScreen* page = handle.Get();
    if (!page) continue;
    page->gameObject().SetActive(false);
    if (page->menuId != id) continue;
    page->gameObject().SetActive(true);
    if (!IsUnrecordedMenu(id)) history_.push_back(id);
    found = true;
  }
  if (!found) engine::Log::Error("No menu page has the id " + MenuIdName(id));
}

bool MenuNavigator::SetCursorPos(int x, int y) { return engine::Cursor::Warp(x, y); }

void MenuNavigator::Update() {
  const engine::Vector2 mouse = engine::InputSystem::Get().MousePosition();
  if (engine::Cursor::visible() && MenuInput::AnyButtonDown()) {
    engine::Cursor::SetVisible(false);
    SetCursorPos(kParkX, kParkY);
  } else if (!engine::Cursor::visible()) {
    const bool moved = !MathUtil::Approximately(mouse, lastMousePosition);
    if (engine::LegacyInput::GetMouseButtonDown(0) || moved) engine::Cursor::SetVisible(true);
  }
  // After a warp this is the parked place already, so the warp is not taken for the mouse moving.
  lastMousePosition = engine::InputSystem::Get().MousePosition();
}

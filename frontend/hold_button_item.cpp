/*
 * Runs menu entries that open a page, by a click, a back press or a held back button. Update keeps
 * the hold time and fires the button's click event; OnClick hides the current page and starts a
 * coroutine that opens the target after a short wait.
 */
#include "frontend/hold_button_item.h"

#include <algorithm>

#include "frontend/menu_input.h"
#include "frontend/menu_navigator.h"
#include "frontend/menu_screen.h"
#include "platform/animator.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui_image.h"
#include "platform/ui_selectable.h"

void HoldButtonItem::Awake() {
  MenuItem::Awake();
  button = GetComponent<engine::Button>();
}

void HoldButtonItem::OnEnable() {
  MenuItem::OnEnable();
  heldTime = 0.0f;
}

float HoldButtonItem::Progress() const {
  if (!holdToActivate) return 1.0f;
  // The lower bound also prevents a division by a zero duration. Holding 0.6 of 1.5 seconds gives
  // 0.4.
  if (heldTime < 0.01f || holdDuration < 0.01f) return 0.0f;
  return std::clamp(heldTime / holdDuration, 0.0f, 1.0f);
}

void HoldButtonItem::Update() {
  // The fill is set before the hold time changes, so it shows the previous frame's progress.
  if (engine::UIImage* fill = fillImage.Get()) fill->fillAmount = Progress();
  engine::Button* own = button.Get();
  engine::EventSystem* system = engine::EventSystem::current();
  const bool selected = own && system && system->currentSelectedGameObject() == &own->gameObject();
  if (holdToActivate) {
    // Real time: the hold works over a paused game too.
    const float dt = engine::Time::unscaledDeltaTime();
    if (MenuInput::Button(engine::InputAction::MenuBack)) {
      heldTime += dt;
      if (own && !selected) own->Select();
    } else {
      // Letting go drains the time instead of resetting it: 0.8 seconds held and 0.3 released
      // leave 0.5.
      heldTime -= dt;
    }
    heldTime = std::clamp(heldTime, 0.0f, std::numeric_limits<float>::max());
    // At zero the entry gives up the selection, so a hold entry stays selected only while some
    // hold time is left.
    if (heldTime <= 0.0f && own && system && system->currentSelectedGameObject() == &own->gameObject())
      system->SetSelectedGameObject(nullptr);
    // An unfinished hold ends here, which keeps a mere press from reaching the click below.
    if (holdDuration > heldTime) return;
  }
  if (!isBack) return;
  if (MenuInput::ButtonDown(engine::InputAction::MenuBack) || (holdToActivate && heldTime > holdDuration)) {
    if (!own) return;
    if (auto* anim = own->GetComponent<engine::Animator>()) anim->SetTrigger(engine::Button::kPressedTrigger);
    own->onClick.Invoke();
  }
}

void HoldButtonItem::OnClick() {
  if (MenuScreen* page = gameObject().GetComponentInParent<MenuScreen>(true)) page->HideAll();
  StartCoroutine(OpenMenuRoutine());
}

engine::Coroutine HoldButtonItem::OpenMenuRoutine() { return OpenMenuAfterWait(targetMenu); }

// The navigator is looked up after the wait, so the one present at that moment is used.
engine::Coroutine HoldButtonItem::OpenMenuAfterWait(MenuId target) {
  co_await engine::WaitForSecondsRealtime{kOpenDelay};
  if (MenuNavigator* navigator = MenuNavigator::Instance()) {
    navigator->OpenMenu(target);
  } else {
    engine::Log::Error("Can't open the menu page " + MenuIdName(target) + ": the scene has no MenuNavigator");
  }
}

void SubmitButtonItem::Update() {
  HoldButtonItem::Update();
  // Calls OnClick directly, so neither isBack nor the button's click event plays a part.
  if (MenuInput::AnyButtonDown()) OnClick();
}

void HoldButtonItemVariant::OnClick() { HoldButtonItem::OnClick(); }

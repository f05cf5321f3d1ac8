#include "frontend/menu_item.h"

#include "frontend/menu_sounds.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui_image.h"
#include "platform/ui_selectable.h"
#include "platform/ui_text.h"

engine::Button* MenuItem::button() const { return GetComponent<engine::Button>(); }
engine::UIImage* MenuItem::image() const { return GetComponent<engine::UIImage>(); }

void MenuItem::Awake() {
  animator = GetComponent<engine::Animator>();
  if (engine::UIImage* look = image()) look->SetEnabled(false);
}

void MenuItem::SetVisible(bool visible) {
  if (engine::UIImage* look = image()) look->SetEnabled(visible);
  if (engine::UIText* label = label_.Get()) label->SetEnabled(visible);
}

void MenuItem::OnEnable() {
  engine::Button* entryButton = button();
  if (!entryButton || !image()) {
    if (!misconfiguredLogged_) {
      misconfiguredLogged_ = true;
      engine::Log::Error("Menu entry '" + gameObject().name() + "' has no " + (entryButton ? "Image" : "Button") +
                         "; it is skipped");
    }
    return;
  }
  label_ = gameObject().GetComponentInChildren<engine::UIText>(true);
  SetVisible(false);
  if (!listenersAdded_) {
    // Once per entry, however often it is enabled again: each click runs the action once.
    listenersAdded_ = true;
    entryButton->onClick.AddListener([this] { OnClick(); });
    entryButton->onClick.AddListener([this] { PlayClickSound(); });
  }
  StartCoroutine(AppearRoutine());
}

engine::Coroutine MenuItem::AppearRoutine() {
  co_await engine::WaitForEndOfFrame{};
  if (!initialised) restPosition = engine::LocalPositionOf(gameObject());
  if (slideIn) Slide(false);
  SetVisible(true);
  initialised = true;
}

void MenuItem::Slide(bool out) {
  if (!isActiveAndEnabled()) return;
  engine::TweenSystem::Get().KillTweensOf(gameObject());
  StopCoroutine(slide_);
  const engine::Vector3 hidden = restPosition + engine::Vector3{kSlideDistance, 0.0f, 0.0f};
  engine::SetLocalPositionOf(gameObject(), out ? restPosition : hidden);
  slide_ = StartCoroutine(SlideRoutine(out ? hidden : restPosition));
}

engine::Coroutine MenuItem::SlideRoutine(engine::Vector3 end) {
  co_await engine::WaitForSecondsRealtime{appearDelay};
  if (engine::Animator* anim = animator.Get()) anim->SetTrigger(kAppearTrigger);
  engine::TweenSystem::Get()
      .LocalMove(gameObject(), end, kSlideSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(engine::TweenUpdateType::Normal, true);
}

void MenuItem::OnPointerEnter(const engine::UIEventData& /*data*/) {
  engine::EventSystem* system = engine::EventSystem::current();
  if (!system || system->alreadySelecting()) return;
  system->SetSelectedGameObject(&gameObject());
}

void MenuItem::OnSelect(const engine::UIEventData& /*data*/) {
  if (skipSelectSound) {
    skipSelectSound = false;
    return;
  }
  PlayMenuSound(&AudioManager::menuMoveSound);
  OnSelected();
}

void MenuItem::PlayClickSound() {
  if (isBack) {
    PlayMenuSound(&AudioManager::menuBackSound);
  } else if (clickSound.HasClip()) {
    PlayMenuSound(clickSound);
  } else {
    PlayMenuSound(&AudioManager::menuSubmitSound);
  }
}

/*
 * Tints selectables by their state, finds where a navigation move leads, and runs button clicks.
 * ApplyTint runs at once on selection changes and presses, and again in each LateUpdate, which
 * picks up hover, changes to the public fields and the end of the pressed look. FindSelectable
 * first checks the move against the navigation mode, then follows explicit links or scores the
 * scene's selectables by layout. Pointer clicks and submits meet in Button::Press, which marks the
 * press before invoking the listeners.
 */
#include "platform/ui_selectable.h"

#include <cmath>
#include <exception>
#include <limits>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace engine {
namespace {

bool AnswersAxis(Navigation::Mode mode, MoveDirection direction) {
  const bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
  switch (mode) {
    case Navigation::Mode::None: return false;
    case Navigation::Mode::Horizontal: return horizontal;
    // A direction of None passes here as well, but FindByLayout then counts no candidate as past
    // the edge and returns null.
    case Navigation::Mode::Vertical: return !horizontal;
    case Navigation::Mode::Automatic:
    case Navigation::Mode::Explicit: return direction != MoveDirection::None;
  }
  return false;
}

/// The gap between two spans, 0 when they overlap.
float SpanGap(float aMin, float aMax, float bMin, float bMax) {
  // Spans 0 to 10 and 14 to 20 are 4 apart. Spans that merely touch give 0.
  if (bMin > aMax) return bMin - aMax;
  if (aMin > bMax) return aMin - bMax;
  return 0.0f;
}

}  // namespace

void Selectable::Awake() {
  // A graphic assigned beforehand is kept; otherwise the one on the same object is used.
  if (!targetGraphic) targetGraphic = GetComponent<UIGraphic>();
}

// Mode None only keeps navigation from landing here. A mouse press can still select the element,
// since UIInputModule asks for IsInteractable() alone.
bool Selectable::IsNavigable() const {
  return isActiveAndEnabled() && !IsDestroyPending() && interactable && navigation.mode != Navigation::Mode::None;
}

bool Selectable::IsSelected() const {
  const EventSystem* system = EventSystem::current();
  return system && system->currentSelectedGameObject() == &gameObject();
}

void Selectable::Select() {
  EventSystem* system = EventSystem::current();
  if (!system || system->alreadySelecting()) return;
  system->SetSelectedGameObject(&gameObject());
}

void Selectable::OnSelect(const UIEventData& /*data*/) { ApplyTint(); }
void Selectable::OnDeselect(const UIEventData& /*data*/) { ApplyTint(); }
void Selectable::OnPointerEnter(const UIEventData& /*data*/) { hovered_ = true; }
void Selectable::OnPointerExit(const UIEventData& /*data*/) { hovered_ = false; }
// Without this, an element disabled under the pointer could come back still marked as hovered.
void Selectable::OnDisable() { hovered_ = false; }
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::MarkPressed() {
  pressedUntil_ = Time::unscaledTime() + kPressedSeconds;
  ApplyTint();
}

void Selectable::ApplyTint() {
  if (!tintByState) return;
  UIGraphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  // The order of these tests is the priority: a selected element under the pointer shows
  // selectedColor, and a disabled one shows disabledColor even just after a press.
  if (!interactable) {
    graphic->tint = disabledColor;
  } else if (Time::unscaledTime() < pressedUntil_) {
    graphic->tint = pressedColor;
  } else if (IsSelected()) {
    graphic->tint = selectedColor;
  } else if (hovered_) {
    graphic->tint = highlightedColor;
  } else {
    graphic->tint = normalColor;
  }
}

Selectable* Selectable::FindSelectable(MoveDirection direction) {
  if (!AnswersAxis(navigation.mode, direction)) return nullptr;
  if (navigation.mode == Navigation::Mode::Explicit) return FindExplicit(direction);
  return FindByLayout(direction);
}

Selectable* Selectable::FindExplicit(MoveDirection direction) {
  // Reads the links of whichever selectable it is given, without looking at that one's navigation
  // mode.
  auto link = [direction](const Selectable& s) -> Selectable* {
    switch (direction) {
      case MoveDirection::Up: return s.navigation.selectOnUp.Get();
      case MoveDirection::Down: return s.navigation.selectOnDown.Get();
      case MoveDirection::Left: return s.navigation.selectOnLeft.Get();
      case MoveDirection::Right: return s.navigation.selectOnRight.Get();
      case MoveDirection::None: return nullptr;
    }
    return nullptr;
  };
  Selectable* target = link(*this);
  // If A links to a disabled B and B links to C, the move from A lands on C. The hop limit ends
  // the walk when unusable entries link in a circle that never comes back to this one.
  for (int hop = 0; target && hop < kMaxLinkHops; ++hop) {
    if (target == this) return nullptr;
    if (target->IsNavigable()) return target;
    target = link(*target);  // an unusable entry passes the move on along its own link
  }
  return nullptr;
}

// Scores each navigable candidate by its gap to this one and returns the lowest score, or null
// when nothing lies that way. Canvas y grows upward, so Up looks for larger y.
Selectable* Selectable::FindByLayout(MoveDirection direction) {
  const Rect from = LayoutRect(gameObject());
  const float fromCx = from.x + from.width * 0.5f;
  const float fromCy = from.y + from.height * 0.5f;
  const bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  float bestOffset = std::numeric_limits<float>::max();
  for (Selectable* candidate : ActiveScene().FindObjectsOfType<Selectable>()) {
    if (candidate == this || !candidate->IsNavigable()) continue;
    const Rect r = LayoutRect(candidate->gameObject());
    const float cx = r.x + r.width * 0.5f;
    const float cy = r.y + r.height * 0.5f;
    // Only what lies past the leading edge counts.
    bool past = false;
    float along = 0.0f;
    switch (direction) {
      case MoveDirection::Up:
        // The candidate's centre decides whether it is past the edge, while the distance runs from
        // edge to edge. An entry that overlaps this one can therefore qualify, with a distance of
        // 0.
        past = cy > from.y + from.height;
        along = std::max(0.0f, r.y - (from.y + from.height));
        break;
      case MoveDirection::Down:
        past = cy < from.y;
        along = std::max(0.0f, from.y - (r.y + r.height));
        break;
      case MoveDirection::Right:
        past = cx > from.x + from.width;
        along = std::max(0.0f, r.x - (from.x + from.width));
        break;
      case MoveDirection::Left:
        past = cx < from.x;
        along = std::max(0.0f, from.x - (r.x + r.width));
        break;
      case MoveDirection::None: break;
    }
    if (!past) continue;
    const float across = horizontal ? SpanGap(from.y, from.y + from.height, r.y, r.y + r.height)
                                    : SpanGap(from.x, from.x + from.width, r.x, r.x + r.width);
    // Sideways gaps count double: an entry 30 ahead and in line scores 900, while one 10 ahead but
    // 20 aside scores 100 + 1600 = 1700 and loses.
    const float score = along * along + (2.0f * across) * (2.0f * across);
    // Entries that overlap this one's span all have a sideways gap of 0, so the distance between
    // centres is what separates equal scores.
    const float offset = horizontal ? std::fabs(cy - fromCy) : std::fabs(cx - fromCx);
    // Ties go to the better aligned entry, then to the earlier one in the scene.
    if (score < bestScore || (score == bestScore && offset < bestOffset)) {
      best = candidate;
      bestScore = score;
      bestOffset = offset;
    }
  }
  return best;
}

void UIEvent::Invoke() const {
  // A snapshot: a listener may add others, which first run on the next click.
  std::vector<Listener> all = sceneListeners;
  // The loop reads only the local copy, so a listener may also clear the event while it runs;
  // those already copied still get their call.
  all.insert(all.end(), listeners_.begin(), listeners_.end());
  for (const Listener& listener : all) {
    // Calling an empty std::function throws, which would be logged as a failed listener.
    if (!listener) continue;
    try {
      listener();
    } catch (const std::exception& e) {
      Log::Error(std::string("A click listener failed: ") + e.what());
    }
  }
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Comes before the listeners, since one of them may disable this button or change the scene
  // around it.
  MarkPressed();
  onClick.Invoke();
}

void Button::OnPointerClick(const UIEventData& data) {
  // Button 1 is the one UIInputModule watches for clicks.
  if (data.button != 1) return;
  Press();
}

void Button::OnSubmit(const UIEventData& /*data*/) { Press(); }

}  // namespace engine

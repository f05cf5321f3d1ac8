/*
 * Turns mouse and player input into UI events for the objects of the current event system.
 * LateUpdate handles the pointer before navigation, so a mouse press that changes the selection
 * also decides who receives that frame's move, submit or cancel. Between frames, hovered_ and
 * pressed_ remember what the mouse is over and where a click began, and held_ keeps the repeat
 * timing of held directions. Handlers may destroy or deactivate objects, so targets are checked
 * again between events.
 */
#include "platform/ui_input_module.h"

#include <cmath>

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/render_system.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/ui_selectable.h"

namespace engine {
namespace {

// Lists the object first and its root last. Null gives an empty chain, so SetHovered needs no
// special case for entering from or leaving to nothing.
std::vector<GameObject*> ParentChain(GameObject* object) {
  std::vector<GameObject*> chain;
  for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    chain.push_back(o);
  return chain;
}

bool Contains(const std::vector<GameObject*>& chain, const GameObject* object) {
  for (const GameObject* o : chain)
    if (o == object) return true;
  return false;
}

}  // namespace

bool UIInputModule::Drives(const InputPlayer& player) {
  return player.isPlaying() || player.hasKeyboard() || player.joystickCount() > 0;
}

std::vector<InputPlayer*> UIInputModule::DrivingPlayers() {
  std::vector<InputPlayer*> out;
  for (InputPlayer* player : InputSystem::Get().Players())
    if (Drives(*player)) out.push_back(player);
  return out;
}

void UIInputModule::LateUpdate() {
  EventSystem* system = EventSystem::current();
  if (!system) return;
  ProcessPointer(*system);
  ProcessNavigation(*system);
}

// State is dropped without sending exit events. With held_ cleared, a direction still held when
// the module runs again counts as a new press and fires at once.
void UIInputModule::OnDisable() {
  hovered_.Reset();
  pressed_.Reset();
  held_ = {};
}

// Only objects outside the shared part of both chains are told. Moving from a child to its sibling
// sends exit to the first and enter to the second, and nothing to their common parent.
void UIInputModule::SetHovered(GameObject* object, const UIEventData& data) {
  GameObject* old = hovered_.Get();
  if (old == object) return;
  const std::vector<GameObject*> oldChain = ParentChain(old);
  const std::vector<GameObject*> newChain = ParentChain(object);
  // Stored before any event goes out, so a handler that asks for hoveredObject() already gets the
  // new one.
  hovered_ = object;
  for (GameObject* o : oldChain)
    if (!Contains(newChain, o) && IsAlive(o))
      SendUIEvent<IPointerExitHandler>(*o, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  // Enter from the outermost newly entered object inward.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!Contains(oldChain, *it) && IsAlive(*it))
      SendUIEvent<IPointerEnterHandler>(**it, "OnPointerEnter",
                                        [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void UIInputModule::ProcessPointer(EventSystem& system) {
  InputSystem& input = InputSystem::Get();
  RenderSystem& render = RenderSystem::Get();
  UIEventData data;
  const Vector2 mouse = input.MousePosition();
  // The mouse counts y from the top and the UI from the bottom: at height 1080, a mouse y of 100
  // becomes 980.
  data.pointerPosition = {mouse.x, static_cast<float>(render.height()) - mouse.y};
  // Hiding the cursor ends the hover and forgets a begun press, so a later release clicks nothing.
  if (!Cursor::visible()) {
    SetHovered(nullptr, data);
    pressed_.Reset();
    return;
  }
  UIGraphic* graphic = render.RaycastUI(data.pointerPosition);
  GameObject* over = graphic ? &graphic->gameObject() : nullptr;
  SetHovered(over, data);

  if (input.MouseButtonWentDown(1)) {
    // Pressing on anything but the selected entry lets go of the selection; a selectable takes it.
    GameObject* selectTarget = FindUIEventHandler<ISelectHandler>(over);
    if (selectTarget != system.currentSelectedGameObject()) system.SetSelectedGameObject(nullptr);
    // Only an interactable Selectable takes the selection. Pressing some other select handler
    // leaves it empty, because the line above has already cleared it.
    if (selectTarget)
      if (auto* selectable = selectTarget->GetComponent<Selectable>(); selectable && selectable->IsInteractable())
        selectable->Select();
    // The click handler is remembered, not the graphic hit, so pressing one child of a button and
    // releasing over another still clicks the button.
    pressed_ = FindUIEventHandler<IPointerClickHandler>(over);
  }
  // Separate from the press test, so a press and release that arrive in the same frame still make
  // a click.
  if (input.MouseButtonWentUp(1)) {
    GameObject* pressed = pressed_.Get();
    pressed_.Reset();
    if (pressed && pressed == FindUIEventHandler<IPointerClickHandler>(over) && pressed->activeInHierarchy())
      SendUIEvent<IPointerClickHandler>(*pressed, "OnPointerClick",
                                        [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
}

MoveDirection UIInputModule::ReadDirection(InputPlayer& player, HeldDirection& held, bool& fire) {
  const float x = player.GetAxis(InputAction::MenuX);
  const float y = player.GetAxis(InputAction::MenuY);
  // A stick resting near the threshold must not chatter: it lets go only well below it.
  held.xActive = std::fabs(x) >= (held.xActive ? kReleaseThreshold : kPressThreshold);
  held.yActive = std::fabs(y) >= (held.yActive ? kReleaseThreshold : kPressThreshold);
  MoveDirection direction = MoveDirection::None;
  // The stronger axis wins and a tie goes to the vertical one, so a diagonal push gives a single
  // direction.
  if (held.yActive && (!held.xActive || std::fabs(y) >= std::fabs(x))) {
    direction = y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
  } else if (held.xActive) {
    direction = x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
  }
  const float now = Time::unscaledTime();
  fire = false;
  // A new direction fires at once and restarts the delay. Letting go is recorded as None, so
  // pushing the same way again fires without waiting.
  if (direction != held.direction) {
    held.direction = direction;
    fire = direction != MoveDirection::None;
    held.nextRepeat = now + kRepeatDelay;
  } else if (direction != MoveDirection::None && now >= held.nextRepeat) {
    fire = true;
    // Counted from the planned time, not from now, to keep the rate even: a press at 10.0 repeats
    // at about 10.5, 10.6 and 10.7.
    held.nextRepeat += kRepeatInterval;
    if (held.nextRepeat <= now) held.nextRepeat = now + kRepeatInterval;  // one move a frame, no catching up
  }
  return direction;
}

void UIInputModule::ProcessNavigation(EventSystem& system) {
  MoveDirection move = MoveDirection::None;
  bool submit = false;
  bool cancel = false;
  // Read in place rather than through DrivingPlayers(), which builds a list, every frame.
  for (InputPlayer* player : InputSystem::Get().Players()) {
    if (!Drives(*player)) continue;
    // The remainder keeps the index inside held_. Players have separate timing as long as their
    // ids do not differ by a multiple of eight.
    const auto slot = static_cast<std::size_t>(player->id()) % held_.size();
    bool fire = false;
    // Called for each driving player even when a move is already chosen, so that everyone's repeat
    // timing advances. The first player to fire decides the move.
    const MoveDirection direction = ReadDirection(*player, held_[slot], fire);
    if (fire && move == MoveDirection::None) move = direction;
    submit = submit || player->GetButtonDown(InputAction::MenuClick);
    cancel = cancel || player->GetButtonDown(InputAction::MenuBack);
  }
  GameObject* selected = system.currentSelectedGameObject();
  // Tested only after the input is read, so a direction already held when an object gets selected
  // is not taken for a new press.
  if (!selected || !selected->activeInHierarchy()) return;
  UIEventData data;
  if (move != MoveDirection::None) {
    data.moveDirection = move;
    bool refused = false;
    // OnMove stands left of the ||, so an earlier refusal does not keep a later handler from being
    // called.
    SendUIEvent<IMoveHandler>(*selected, "OnMove", [&](IMoveHandler& h) { refused = h.OnMove(data) || refused; });
    if (!refused) {
      if (auto* selectable = selected->GetComponent<Selectable>())
        if (Selectable* next = selectable->FindSelectable(move)) next->Select();
    }
    // The move may have changed the selection, and a submit or cancel in the same frame goes to
    // the new entry.
    selected = system.currentSelectedGameObject();
    if (!selected || !selected->activeInHierarchy()) return;
  }
  if (submit) SendUIEvent<ISubmitHandler>(*selected, "OnSubmit", [&](ISubmitHandler& h) { h.OnSubmit(data); });
  // The submit handler may have destroyed or deactivated the object, so it is checked again before
  // the cancel.
  if (cancel && IsAlive(selected) && selected->activeInHierarchy())
    SendUIEvent<ICancelHandler>(*selected, "OnCancel", [&](ICancelHandler& h) { h.OnCancel(data); });
}

}  // namespace engine

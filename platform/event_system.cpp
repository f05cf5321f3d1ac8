/*
 * Keeps one event system current and lets it move the UI selection between objects. current()
 * returns the remembered system while it is active, and otherwise adopts an enabled one from the
 * active scene's registry. SetSelectedGameObject sends OnDeselect, stores the new object, then
 * sends OnSelect, and refuses nested changes meanwhile.
 */
#include "platform/event_system.h"

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace engine {

void LogUIEventFailure(Component& component, const char* eventName, const char* what) {
  Log::Error(component.TypeName() + "." + eventName + " failed: " + (what ? what : "unknown exception"));
}

EventSystem* EventSystem::current() {
  if (EventSystem* system = current_.Get(); system && system->isActiveAndEnabled()) return system;
  // The one that was current went away: the next enabled one takes over.
  if (Runtime::Current()) {
    if (EventSystem* next = ActiveScene().Registry<EventSystem>().First(
            [](const EventSystem& system) { return system.enabled() && !system.IsDestroyPending(); })) {
      current_ = next;
      return next;
    }
  }
  current_.Reset();
  return nullptr;
}

void EventSystem::OnEnable() {
  if (!current_.Get() || !current_->isActiveAndEnabled()) current_ = this;
}

void EventSystem::OnDisable() {
  // Another system may be the current one, and must then stay so.
  if (current_.Get() == this) current_.Reset();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selecting_) {
    Log::Error("Selection change to '" + (selected ? selected->name() : std::string("nothing")) +
               "' refused: the selection is already changing");
    return;
  }
  if (selected == selected_.Get()) return;
  selecting_ = true;
  const UIEventData data;
  if (GameObject* old = selected_.Get())
    SendUIEvent<IDeselectHandler>(*old, "OnDeselect", [&](IDeselectHandler& h) { h.OnDeselect(data); });
  // Stored between the two messages: an OnDeselect handler that asks for the selection still gets
  // the old object, an OnSelect handler the new one.
  selected_ = selected;
  if (selected) SendUIEvent<ISelectHandler>(*selected, "OnSelect", [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

}  // namespace engine

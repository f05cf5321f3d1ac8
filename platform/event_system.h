#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {

/// Which way a navigation move goes.
enum class MoveDirection { None, Left, Up, Right, Down };

/// What the UI events carry: the pointer position (pixels, top-left origin) for pointer events, the
/// direction for moves, the mouse button for clicks (1 left, as SDL numbers them).
struct UIEventData {
  Vector2 pointerPosition;
  MoveDirection moveDirection = MoveDirection::None;
  int button = 1;
};

// The handlers a component implements to answer UI events. A component may implement any number of them;
// every component of the target object that implements one is called.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const UIEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const UIEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const UIEventData& data) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(const UIEventData& data) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(const UIEventData& data) = 0;
};
/// First refusal of a navigation move on the selected object: return true to keep the selection where it
/// is (a row that steps its value with the same input).
class IMoveHandler {
 public:
  virtual ~IMoveHandler() = default;
  virtual bool OnMove(const UIEventData& data) = 0;
};
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(const UIEventData& data) = 0;
};
class ICancelHandler {
 public:
  virtual ~ICancelHandler() = default;
  virtual void OnCancel(const UIEventData& data) = 0;
};

void LogUIEventFailure(Component& component, const char* eventName, const char* what);

/// Calls `call` on every component of `object` that implements Handler; returns how many answered. A
/// handler that throws is logged and the others still run.
template <typename Handler, typename Fn>
int SendUIEvent(GameObject& object, const char* eventName, Fn&& call) {
  int answered = 0;
  const auto components = object.GetComponents<Component>();
  for (Component* component : components) {
    if (!IsAlive(component)) continue;
    auto* handler = dynamic_cast<Handler*>(component);
    if (!handler) continue;
    ++answered;
    try {
      call(*handler);
    } catch (const std::exception& e) {
      LogUIEventFailure(*component, eventName, e.what());
    }
  }
  return answered;
}

/// The object itself or its nearest parent with a component implementing Handler, or null.
template <typename Handler>
GameObject* FindUIEventHandler(GameObject* object) {
  for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    for (const auto& c : o->components())
      if (dynamic_cast<Handler*>(c.get())) return o;
  }
  return nullptr;
}

/// The UI's event system: the one selected object of the scene, with the select and deselect messages that
/// go with changing it. The first enabled event system is the current one.
class EventSystem : public Component {
 public:
  /// The current event system, or null.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  /// True while a selection change is sending its messages; a change asked for then is refused.
  bool alreadySelecting() const { return selecting_; }
  /// Deselects the old object and selects the new one (null clears). Selecting the object already selected
  /// does nothing; a call from inside a select or deselect message is refused with a log line.
  void SetSelectedGameObject(GameObject* selected);

  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline Handle<EventSystem> current_;
  Handle<GameObject> selected_;
  bool selecting_ = false;
};

}  // namespace engine

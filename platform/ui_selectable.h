#pragma once

#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/event_system.h"
#include "platform/object.h"
#include "platform/ui_canvas.h"

namespace engine {

/// How the selection leaves a selectable. Automatic finds the nearest selectable in the move's direction
/// by layout; Horizontal and Vertical do the same along their axis only (a row that steps its value with
/// the other axis stays selected); Explicit follows the links.
struct Navigation {
  enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
  Mode mode = Mode::Automatic;
  Handle<class Selectable> selectOnUp;
  Handle<class Selectable> selectOnDown;
  Handle<class Selectable> selectOnLeft;
  Handle<class Selectable> selectOnRight;
};

/// A UI element the selection can rest on. Its target graphic is tinted by its state: disabled, pressed,
/// selected, hovered by the pointer, or normal.
class Selectable : public Component,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  /// How long the pressed look stays after a press, in real time.
  static constexpr float kPressedSeconds = 0.1f;
  /// Explicit links are followed past unusable entries this many times at most (links may form cycles).
  static constexpr int kMaxLinkHops = 16;

  bool interactable = true;
  Navigation navigation;
  Handle<UIGraphic> targetGraphic;
  bool tintByState = true;
  Color normalColor = Color::White();
  Color highlightedColor{0.9f, 0.9f, 0.9f, 1.0f};
  Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

  /// Makes this the current selection (nothing happens while the selection is changing).
  void Select();
  bool IsInteractable() const { return interactable; }
  /// Active, enabled, interactable and reachable by navigation.
  bool IsNavigable() const;
  bool IsSelected() const;
  bool IsHovered() const { return hovered_; }

  /// The selectable a move in `direction` lands on, or null (see Navigation).
  Selectable* FindSelectable(MoveDirection direction);

  void OnSelect(const UIEventData& data) override;
  void OnDeselect(const UIEventData& data) override;
  void OnPointerEnter(const UIEventData& data) override;
  void OnPointerExit(const UIEventData& data) override;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  /// Shows the pressed look for a moment.
  void MarkPressed();

 private:
  Selectable* FindExplicit(MoveDirection direction);
  Selectable* FindByLayout(MoveDirection direction);
  void ApplyTint();

  bool hovered_ = false;
  float pressedUntil_ = -1.0f;
};

/// A scene event: the listeners set by the scene run first, in their order, then those added by code, in
/// theirs. A listener that throws is logged and the rest still run.
class UIEvent {
 public:
  using Listener = std::function<void()>;
  /// Set while building the scene.
  std::vector<Listener> sceneListeners;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(sceneListeners.size() + listeners_.size()); }
  void Invoke() const;

 private:
  std::vector<Listener> listeners_;
};

/// A selectable that clicks: by the pointer, or by the submit action while selected.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  /// The trigger a button's animator gets on a press, when the button has one.
  static constexpr const char* kPressedTrigger = "Pressed";

  UIEvent onClick;

  /// Shows the pressed look and runs the click listeners; nothing when inactive or not interactable.
  void Press();

  void OnPointerClick(const UIEventData& data) override;
  void OnSubmit(const UIEventData& data) override;
};

}  // namespace engine

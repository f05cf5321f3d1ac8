#pragma once

#include "foundation/sound_clip.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/event_system.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {
class Button;
class UIImage;
class UIText;
}  // namespace engine

/// The base of every entry of the menus, the pause page and the result page. It sits on an object with a
/// Button and an Image (its look) and keeps them in step:
///   - hidden until its page has been laid out, then it slides in from the right after its appear delay
///     (the page gives each entry of a group 0.025 s more than the one before), all in real time;
///   - hovering it with the pointer selects it; being selected plays the move sound, once per selection,
///     unless the page asked for a silent selection;
///   - a click runs the entry's own action (OnClick), then the click sound: the back sound for a back
///     entry, else the entry's own click sound when it has one, else the submit sound.
/// An entry without its Button or Image logs once when enabled and stays hidden and inert.
class MenuItem : public engine::Component, public engine::IPointerEnterHandler, public engine::ISelectHandler {
 public:
  static constexpr float kStaggerSeconds = 0.025f;
  static constexpr float kSlideSeconds = 0.2f;
  /// Entries start this far right of their place, in canvas units.
  static constexpr float kSlideDistance = 300.0f;
  /// The trigger of the entry's animator when it starts to slide in.
  static constexpr const char* kAppearTrigger = "Appear";

  bool slideIn = true;
  engine::Handle<engine::Animator> animator;
  /// Mark this as a back button.
  bool isBack = false;
  bool skipSelectSound = false;
  bool initialised = false;
  engine::Vector3 restPosition;
  SoundClip clickSound;
  float appearDelay = 0.0f;

  float AppearDelay() const { return appearDelay; }
  void SetAppearDelay(float seconds) { appearDelay = seconds; }

  void OnPointerEnter(const engine::UIEventData& data) override;
  void OnSelect(const engine::UIEventData& data) override;
  void Awake() override;
  void OnEnable() override;
  /// The entry's action.
  virtual void OnClick() = 0;
  /// After a selection that played its sound.
  virtual void OnSelected() {}

  /// Out: from the entry's place to the right; in: from the right to its place.
  void Slide(bool out);
  void PlayClickSound();
  void SkipSelectSound(bool skip) { skipSelectSound = skip; }

  engine::Button* button() const;
  engine::UIImage* image() const;

 protected:
  engine::Coroutine AppearRoutine();
  engine::Coroutine SlideRoutine(engine::Vector3 end);

 private:
  void SetVisible(bool visible);

  engine::Handle<engine::UIText> label_;
  engine::CoroutineHandle slide_;
  bool listenersAdded_ = false;
  bool misconfiguredLogged_ = false;
};

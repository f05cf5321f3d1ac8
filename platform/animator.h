#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace engine {

class GameObject;

/// A property a clip can key. Colours go to the target's sprite renderer or UI graphic; fill and anchors to
/// its UI image and rect transform; `Active` switches the target object on (value > 0.5) or off.
enum class AnimatedProperty {
  PositionX,
  PositionY,
  ScaleX,
  ScaleY,
  Rotation,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  FillAmount,
  AnchorMinX,
  AnchorMinY,
  AnchorMaxX,
  AnchorMaxY,
  Active,
};

struct PropertyKey {
  float time = 0.0f;
  float value = 0.0f;
};

/// One property of one object over time. `path` names a descendant of the animator's object ("Wipe" or
/// "Panel/Bar"); empty is the object itself. Values are interpolated linearly, or held until the next key.
struct PropertyCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::vector<PropertyKey> keys;
  bool stepped = false;

  float Evaluate(float time) const;
};

/// Calls `OnAnimationEvent(method)` on the components of the animator's object when the clip passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string method;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<PropertyCurve> curves;
  std::vector<AnimationEvent> events;
};

enum class AnimatorParameterType { Bool, Int, Float, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // an id from Animator::StringToHash
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

/// `from` is a state index, or kAnyState. With an exit time the transition waits until the state has played
/// that fraction of its clip (1: to its end); its conditions must hold as well.
struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
};

/// The state machine an animator runs, built in code and shared by every animator that uses it.
class AnimatorController {
 public:
  struct Parameter {
    int id = 0;
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;
  };

  int AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0.0f);
  /// Returns the state's index; the first state added is the default one.
  int AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  void AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }
  void SetDefaultState(int index) { defaultState_ = index; }

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  /// Index of a parameter id, or -1.
  int ParameterIndex(int id) const { return IndexOf(parameterIndexById_, id); }
  /// Index of the first state with this name hash, or -1.
  int StateIndex(int nameHash) const { return IndexOf(stateIndexById_, nameHash); }

 private:
  // Ids are small interned numbers, so an id-indexed table answers the per-frame lookups (every set, get
  // and condition) without a search. An entry holds index + 1; 0 is "none".
  static int IndexOf(const std::vector<int>& table, int id) {
    return id > 0 && static_cast<std::size_t>(id) < table.size() ? table[static_cast<std::size_t>(id)] - 1 : -1;
  }
  static void Remember(std::vector<int>& table, int id, std::size_t index);

  std::vector<Parameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<int> parameterIndexById_;
  std::vector<int> stateIndexById_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = 0;
};

/// Plays an AnimatorController on its object. Advanced once per frame after LateUpdate (or by hand with
/// Advance); a state change takes effect at once, without blending.
class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  std::shared_ptr<const AnimatorController> controller;
  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1.0f;

  /// The clip of a non-looping state has reached its end (the state's name hash). Raised once per play.
  Event<int> StateFinished;

  /// The run-wide id of a parameter or state name (never 0); resolve names once and keep the id.
  static int StringToHash(std::string_view name);

  void Awake() override;

  void SetBool(int id, bool value) { SetValue(id, value ? 1.0f : 0.0f, AnimatorParameterType::Bool); }
  void SetInteger(int id, int value) { SetValue(id, static_cast<float>(value), AnimatorParameterType::Int); }
  void SetFloat(int id, float value) { SetValue(id, value, AnimatorParameterType::Float); }
  void SetTrigger(int id) { SetValue(id, 1.0f, AnimatorParameterType::Trigger); }
  void ResetTrigger(int id) { SetValue(id, 0.0f, AnimatorParameterType::Trigger); }
  bool GetBool(int id) const { return GetValue(id) > 0.5f; }
  int GetInteger(int id) const { return static_cast<int>(GetValue(id)); }
  float GetFloat(int id) const { return GetValue(id); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

  /// Jumps to a state (by name hash) at a fraction of its clip.
  void Play(int stateHash, float normalizedTime = 0.0f);
  /// One step of `dt` seconds: transitions, then time, events, keyed values and the end report.
  void Advance(float dt);

  /// The current state's name hash (0 without a controller), and how much of its clip has played.
  int CurrentStateHash() const;
  const std::string& CurrentStateName() const;
  float NormalizedTime() const;

 private:
  struct Binding {
    bool resolved = false;
    Handle<GameObject> object;
  };
  /// The targets of one clip's curves, by curve index, found on the clip's first use.
  struct ClipBindings {
    const AnimationClip* clip = nullptr;
    std::vector<Binding> curves;
  };

  void EnsureValues();
  void SetValue(int id, float value, AnimatorParameterType type);
  float GetValue(int id) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void EnterState(int index, float normalizedTime);
  void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
  void SendEvent(const std::string& method);
  void Apply(const AnimationClip& clip, float time);
  ClipBindings& BindingsOf(const AnimationClip& clip);
  GameObject* Resolve(Binding& binding, const PropertyCurve& curve);

  const AnimatorController* valuesFor_ = nullptr;
  std::vector<float> values_;
  int state_ = -1;
  float time_ = 0.0f;     // seconds into the state's clip, unwrapped
  bool entered_ = false;  // the events at the state's start are still to fire
  bool finishedReported_ = false;
  std::vector<ClipBindings> bindings_;
  std::size_t lastBindings_ = 0;
  std::vector<std::string> unansweredEvents_;  // warned once each
  // Kept between frames so that firing events allocates nothing; a nested call (an event handler that
  // advances this animator) finds them taken and uses its own.
  std::vector<std::string> dueScratch_;
  std::vector<Handle<Component>> receiverScratch_;
  friend class AnimationSystem;
  bool dueThisFrame_ = false;  // found when the frame's animation began
};

/// Advances every active animator of the scene once per frame, after LateUpdate.
class AnimationSystem : public RuntimeSystem {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}
  void LateFrame() override;

 private:
  Runtime& runtime_;
};

}  // namespace engine

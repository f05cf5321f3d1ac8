/*
 * Plays animation clips on game objects through a state machine. AnimationSystem advances each due
 * animator once per late frame; Advance takes at most one transition, moves the clip time, writes
 * the curves to their targets, then sends the events passed and reports a finished state. The
 * controller is shared, read-only data here, while parameter values, current state and curve
 * bindings belong to the animator and are rebuilt when its controller changes. Events and
 * activations run game code in the middle of a step, so much of the code copies or looks up again
 * what that code could change.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"

namespace engine {

// Interpolates linearly between keys, which must be in time order, and holds the end values
// outside them. Keys (0 s, 0) and (2 s, 10) give 2.5 at 0.5 s, or 0 if stepped.
float PropertyCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const PropertyKey& a = keys[i];
    const PropertyKey& b = keys[i + 1];
    if (time < b.time) {
      // The time comparison also keeps the division below from a zero or negative span.
      if (stepped || b.time <= a.time) return a.value;
      return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
    }
  }
  return keys.back().value;
}

// ---- AnimatorController

int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue) {
  const int id = Animator::StringToHash(name);
  // A name added again keeps its first type and default; the caller just gets the same id.
  if (ParameterIndex(id) < 0) {
    parameters_.push_back({id, std::string(name), type, defaultValue});
    Remember(parameterIndexById_, id, parameters_.size() - 1);
  }
  return id;
}

int AnimatorController::AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed) {
  const int nameHash = Animator::StringToHash(name);
  states_.push_back({std::string(name), nameHash, std::move(clip), speed});
  // A second state of the same name is reachable by index only, as before: the first one keeps the name.
  if (StateIndex(nameHash) < 0) Remember(stateIndexById_, nameHash, states_.size() - 1);
  return static_cast<int>(states_.size()) - 1;
}

// Stores the index plus one, so that the 0 used to fill new slots means "no entry". Recording
// index 0 under id 5 in an empty table grows it to six slots and writes 1 in the last.
void AnimatorController::Remember(std::vector<int>& table, int id, std::size_t index) {
  if (id <= 0) return;
  const auto slot = static_cast<std::size_t>(id);
  if (table.size() <= slot) table.resize(slot + 1, 0);
  table[slot] = static_cast<int>(index) + 1;
}

// ---- Animator

namespace {
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
}  // namespace

// Ids count up from 1 in the order names are first seen, which keeps the lookup tables indexed by
// them small. They can differ from run to run, so a name, not its id, is what may be stored. 0 is
// never handed out and can stand for "no state".
int Animator::StringToHash(std::string_view name) {
  // Interned rather than hashed: two names can never share an id. Looked up by view, so that a lookup of
  // a known name builds no string.
  static std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  if (auto it = ids.find(name); it != ids.end()) return it->second;
  const int id = static_cast<int>(ids.size()) + 1;
  ids.emplace(std::string(name), id);
  return id;
}

// The first animator to wake brings the system that drives them all into being.
void Animator::Awake() { Runtime::Current()->GetOrAddSystem<AnimationSystem>(); }

// Prepares the per-animator state on first use and again whenever the controller pointer differs.
// The values are laid out once per controller, in parameter order, so its parameters should be
// complete before an animator starts using it.
void Animator::EnsureValues() {
  if (valuesFor_ == controller.get()) return;
  valuesFor_ = controller.get();
  values_.clear();
  bindings_.clear();
  state_ = -1;
  if (!controller) return;
  for (const auto& p : controller->parameters()) values_.push_back(p.defaultValue);
  if (!controller->states().empty())
    EnterState(std::clamp(controller->defaultState(), 0, static_cast<int>(controller->states().size()) - 1), 0.0f);
}

void Animator::SetValue(int id, float value, AnimatorParameterType type) {
  EnsureValues();
  const int index = controller ? controller->ParameterIndex(id) : -1;
  if (index < 0) {
    Log::Warning("Animator on '" + gameObject().name() + "' has no parameter with id " + std::to_string(id));
    return;
  }
  // Every type is stored as a float, so the declared type is the only guard against, say, setting
  // a trigger as a number.
  if (controller->parameters()[static_cast<std::size_t>(index)].type != type) {
    Log::Warning("Animator parameter '" + controller->parameters()[static_cast<std::size_t>(index)].name +
                 "' set as the wrong type");
    return;
  }
  values_[static_cast<std::size_t>(index)] = value;
}

float Animator::GetValue(int id) const {
  if (!controller) return 0.0f;
  const int index = controller->ParameterIndex(id);
  if (index < 0) return 0.0f;
  // Before the first set or step the parameters still hold their defaults.
  if (valuesFor_ != controller.get()) return controller->parameters()[static_cast<std::size_t>(index)].defaultValue;
  return values_[static_cast<std::size_t>(index)];
}

// True when all conditions hold, and also when there are none: such a transition depends on its
// exit time alone. Switch-like parameters count as on above 0.5.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = GetValue(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v > 0.5f; break;
      case AnimatorConditionMode::IfNot: ok = !(v > 0.5f); break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Converts the normalized start into seconds: 0.5 in a 2 s clip starts at 1 s. Setting entered_
// lets the next step include events lying exactly on the start time, and clearing
// finishedReported_ allows the end to be reported again.
void Animator::EnterState(int index, float normalizedTime) {
  state_ = index;
  const AnimationClip* clip = controller->states()[static_cast<std::size_t>(index)].clip.get();
  time_ = clip ? std::max(normalizedTime, 0.0f) * clip->length : 0.0f;
  entered_ = true;
  finishedReported_ = false;
}

void Animator::Play(int stateHash, float normalizedTime) {
  EnsureValues();
  const int index = controller ? controller->StateIndex(stateHash) : -1;
  if (index < 0) {
    Log::Warning("Animator on '" + gameObject().name() + "' has no state with id " + std::to_string(stateHash));
    return;
  }
  EnterState(index, normalizedTime);
}

int Animator::CurrentStateHash() const {
  if (!controller || valuesFor_ != controller.get() || state_ < 0) return 0;
  return controller->states()[static_cast<std::size_t>(state_)].nameHash;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  if (!controller || valuesFor_ != controller.get() || state_ < 0) return none;
  return controller->states()[static_cast<std::size_t>(state_)].name;
}

float Animator::NormalizedTime() const {
  if (!controller || valuesFor_ != controller.get() || state_ < 0) return 0.0f;
  const AnimationClip* clip = controller->states()[static_cast<std::size_t>(state_)].clip.get();
  // A state with no clip or no length counts as played through, so an exit time of up to 1 does
  // not hold it back.
  if (!clip || !(clip->length > 0.0f)) return 1.0f;
  // Looping time is not wrapped, so this passes 1 on later cycles: 5 s into a 2 s loop gives 2.5,
  // and an exit time of 2 means after two cycles.
  return time_ / clip->length;
}

void Animator::Advance(float dt) {
  EnsureValues();
  if (!controller || state_ < 0) return;
  // Written as a negation so that NaN becomes 0 as well as negative steps.
  if (!(dt >= 0.0f)) dt = 0.0f;
  const std::shared_ptr<const AnimatorController> keep = controller;  // an event may swap the controller

  // At most one transition per step, the first in declaration order whose conditions hold.
  for (const AnimatorTransition& t : controller->transitions()) {
    if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
    if (t.to < 0 || t.to >= static_cast<int>(controller->states().size())) continue;
    // Without this, an any-state transition would restart its own target in every step in which
    // its conditions hold.
    if (t.from == AnimatorTransition::kAnyState && t.to == state_) continue;
    if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    // Only the transition taken uses up its triggers; one that fails another condition leaves them
    // set for a later step.
    for (const AnimatorCondition& c : t.conditions) {
      const int index = controller->ParameterIndex(c.parameter);
      if (index >= 0 &&
          controller->parameters()[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger)
        values_[static_cast<std::size_t>(index)] = 0.0f;
    }
    EnterState(t.to, 0.0f);
    break;
  }

  const AnimatorState& state = controller->states()[static_cast<std::size_t>(state_)];
  const std::shared_ptr<const AnimationClip> clip = state.clip;  // kept alive while its events run
  if (!clip) return;
  // The hash and speed are copied along with the index, since an event below may swap the
  // controller and leave the state reference dangling.
  const int stateAtStart = state_;
  const int stateHash = state.nameHash;
  const float stateSpeed = state.speed;
  const float from = time_;
  float to = time_ + dt * speed * stateSpeed;
  // A clip that does not loop stops at its end: with length 1, a step from 0.95 to 1.05 ends at 1.
  // If play began beyond the end, time stays there rather than jumping back.
  if (!clip->loop && to > clip->length) to = std::max(clip->length, from);
  time_ = to;
  const bool includeFrom = entered_;
  // Cleared before any event is sent, because an event that calls Play sets it again for the new
  // state. The time is stored early for the same reason.
  entered_ = false;
  // The pose is written before the events go out, so receivers see the objects as they are at the
  // new time.
  Apply(*clip, time_);
  FireEvents(*clip, from, to, includeFrom);
  if (state_ != stateAtStart || controller != keep) return;  // an event played another state
  if (!clip->loop && !finishedReported_ && time_ >= clip->length) {
    finishedReported_ = true;
    StateFinished.Raise(stateHash);
  }
}

// Collects the events between two clip times, then sends them until one changes the state or the
// animator is being destroyed.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
  if (clip.events.empty()) return;
  const int stateAtStart = state_;
  // The start is excluded and the end included, so an event on the border of two steps fires once:
  // at 0.5 it belongs to the step 0.4 to 0.5, not to 0.5 to 0.6. The first step after entering a
  // state includes its start too.
  auto inWindow = [&](float t, float a, float b) { return (t > a || (includeFrom && t >= a)) && t <= b; };
  // The names are copied before any is sent: a receiver may change what this animator plays.
  std::vector<std::string> due;
  // The buffer is taken out of the member for the call, so a nested call through a receiver cannot
  // overwrite this list; the larger buffer is put back at the end to save allocations.
  due.swap(dueScratch_);
  due.clear();
  if (!clip.loop || !(clip.length > 0.0f)) {
    for (const AnimationEvent& e : clip.events)
      if (inWindow(e.time, from, to)) due.push_back(e.method);
  } else {
    // Looping clips: each cycle the window covers fires its events once, in order.
    const long firstCycle = static_cast<long>(std::floor(from / clip.length));
    // In a 2 s loop, a step from 1.5 to 4.5 covers cycles 0 to 2, and an event at 0.5 falls at
    // 0.5, 2.5 and 4.5, of which the last two fire. The cap bounds the work of a huge step.
    const long lastCycle = std::min(static_cast<long>(std::floor(to / clip.length)), firstCycle + 100);
    for (long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
      const float base = static_cast<float>(cycle) * clip.length;
      for (const AnimationEvent& e : clip.events)
        if (inWindow(base + e.time, from, to)) due.push_back(e.method);
    }
  }
  for (const std::string& method : due) {
    SendEvent(method);
    if (state_ != stateAtStart || IsDestroyPending()) break;
  }
  if (due.capacity() > dueScratch_.capacity()) dueScratch_.swap(due);
}

// Offers the event to each component on the object through handles, because a receiver may add or
// destroy components while the list is being walked.
void Animator::SendEvent(const std::string& method) {
  std::vector<Handle<Component>> receivers;
  receivers.swap(receiverScratch_);
  receivers.clear();
  for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());
  bool answered = false;
  for (const Handle<Component>& handle : receivers) {
    Component* c = handle.Get();
    if (!c || c->IsDestroyPending()) continue;
    // The call stands left of the "or", so later components are still asked after one has
    // answered.
    Runtime::Guard(*c, "OnAnimationEvent", [&] { answered = c->OnAnimationEvent(method) || answered; });
  }
  receivers.clear();  // no handle outlives the call
  if (receivers.capacity() > receiverScratch_.capacity()) receiverScratch_.swap(receivers);
  // Each unanswered name is logged once per animator, not on every loop of the clip.
  if (!answered && std::find(unansweredEvents_.begin(), unansweredEvents_.end(), method) == unansweredEvents_.end()) {
    unansweredEvents_.push_back(method);
    Log::Warning("Animation event '" + method + "' on '" + gameObject().name() + "' has no receiver");
  }
}

Animator::ClipBindings& Animator::BindingsOf(const AnimationClip& clip) {
  // A handful of clips per controller, and the same one frame after frame: the last one is tried first.
  if (lastBindings_ >= bindings_.size() || bindings_[lastBindings_].clip != &clip) {
    auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const ClipBindings& b) { return b.clip == &clip; });
    // Inserting may move the other records, so a reference returned earlier must not be used after
    // another call.
    if (it == bindings_.end()) it = bindings_.insert(bindings_.end(), ClipBindings{&clip, {}});
    lastBindings_ = static_cast<std::size_t>(it - bindings_.begin());
  }
  ClipBindings& found = bindings_[lastBindings_];
  if (found.curves.size() < clip.curves.size()) found.curves.resize(clip.curves.size());
  return found;
}

// Walks a path such as "Body/Arm" one child at a time and keeps the result. A failed search is
// kept too: it warns once, and a child added later under that path is not picked up.
GameObject* Animator::Resolve(Binding& b, const PropertyCurve& curve) {
  if (!b.resolved) {
    b.resolved = true;
    if (curve.path.empty()) {
      b.object = &gameObject();
    } else {
      Transform* t = &transform();
      std::string_view rest = curve.path;
      while (t && !rest.empty()) {
        const auto slash = rest.find('/');
        t = t->Find(std::string(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
      }
      if (t)
        b.object = &t->gameObject();
      else
        Log::Warning("Animation curve path '" + curve.path + "' not found under '" + gameObject().name() + "'");
    }
  }
  return b.object.Get();
}

void Animator::Apply(const AnimationClip& clip, float time) {
  // Only the local time wraps: 2.5 s in a 1 s loop samples the curves at 0.5, while the running
  // time goes on for counting event cycles.
  const float local = clip.loop && clip.length > 0.0f ? std::fmod(time, clip.length) : time;
  // Switching an object on or off (an Active key) runs game code, which may touch this animator and grow
  // its list of bound clips: the clip's bindings are looked up again after each such switch.
  ClipBindings* bound = &BindingsOf(clip);
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    const PropertyCurve& curve = clip.curves[i];
    Binding& binding = bound->curves[i];
    GameObject* target = binding.resolved ? binding.object.Get() : Resolve(binding, curve);
    if (!target) continue;
    const float v = curve.Evaluate(local);
    Transform& tr = target->transform();
    // Writes one channel and leaves the others alone. A sprite renderer takes precedence over a UI
    // graphic on the same object.
    auto setColor = [&](int channel) {
      auto write = [&](Color& c) { (channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a) = v; };
      if (auto* sprite = target->GetComponent<SpriteRenderer>())
        write(sprite->color);
      else if (auto* graphic = target->GetComponent<UIGraphic>())
        write(graphic->color);
    };
    RectTransform* rect = nullptr;
    switch (curve.property) {
      case AnimatedProperty::PositionX: {
        Vector3 p = tr.localPosition();
        p.x = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::PositionY: {
        Vector3 p = tr.localPosition();
        p.y = v;
        tr.SetLocalPosition(p);
        break;
      }
      case AnimatedProperty::ScaleX: {
        Vector3 s = tr.localScale();
        s.x = v;
        tr.SetLocalScale(s);
        break;
      }
      case AnimatedProperty::ScaleY: {
        Vector3 s = tr.localScale();
        s.y = v;
        tr.SetLocalScale(s);
        break;
      }
      case AnimatedProperty::Rotation: tr.SetLocalRotation(v); break;
      case AnimatedProperty::ColorR: setColor(0); break;
      case AnimatedProperty::ColorG: setColor(1); break;
      case AnimatedProperty::ColorB: setColor(2); break;
      case AnimatedProperty::ColorA: setColor(3); break;
      case AnimatedProperty::FillAmount:
        if (auto* image = target->GetComponent<UIImage>()) image->fillAmount = v;
        break;
      case AnimatedProperty::AnchorMinX:
        if ((rect = target->GetComponent<RectTransform>())) rect->anchorMin.x = v;
        break;
      case AnimatedProperty::AnchorMinY:
        if ((rect = target->GetComponent<RectTransform>())) rect->anchorMin.y = v;
        break;
      case AnimatedProperty::AnchorMaxX:
        if ((rect = target->GetComponent<RectTransform>())) rect->anchorMax.x = v;
        break;
      case AnimatedProperty::AnchorMaxY:
        if ((rect = target->GetComponent<RectTransform>())) rect->anchorMax.y = v;
        break;
      case AnimatedProperty::Active:
        // The animator's own object is left out: once switched off it would no longer be advanced,
        // and no later key could switch it on. Equal states are skipped to avoid needless
        // activation calls.
        if (target != &gameObject() && target->activeSelf() != (v > 0.5f)) {
          target->SetActive(v > 0.5f);
          bound = &BindingsOf(clip);
        }
        break;
    }
  }
}

// ---- AnimationSystem

void AnimationSystem::LateFrame() {
  // The animators advanced are those findable when the frame's animation begins (attached before it,
  // on an active, woken object); one that an earlier animator switches on, or an animation event creates,
  // waits for the next frame. Each is checked again when its turn comes.
  const ComponentRegistry<Animator> animators = runtime_.scene().Registry<Animator>();
  // Marking everyone in a first pass fixes the set before any game code runs; the second pass then
  // advances only the marked.
  animators.Pass([](Animator& a) { a.dueThisFrame_ = ComponentRegistry<Animator>::Finds(a); });
  animators.Pass([](Animator& a) {
    // The mark may be out of date by now, since an earlier animator can have disabled or destroyed
    // this one.
    if (!a.dueThisFrame_ || a.IsDestroyPending() || !a.isActiveAndEnabled()) return;
    const float dt =
        a.updateMode == Animator::UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Runtime::Guard(a, "Advance", [&] { a.Advance(dt); });
  });
}

}  // namespace engine

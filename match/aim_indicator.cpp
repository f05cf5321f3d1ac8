/*
 * Keeps an index into the list of aim choices and derives the current angle and kick direction
 * from it. Step moves the index and restarts the show timer; Update counts that timer down,
 * turning the arrow while it runs and asking the animator to hide it afterwards. The two animator
 * triggers are handled as a pair: whichever is set, the other is cleared first.
 */
#include "match/aim_indicator.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace {

// A rotation about z as the (z, w) half of a unit quaternion, so the arrow turns the way the engine's
// quaternion interpolation turns it: normalised linear interpolation along the shorter way round.
struct ZRotation {
  float z;
  float w;
};

ZRotation FromDegrees(float degrees) {
  const float half = degrees * engine::kDeg2Rad * 0.5f;
  return {std::sin(half), std::cos(half)};
}

// Blends half-angle pairs and doubles the atan2 result to get back to degrees.
float NlerpDegrees(float fromDegrees, float toDegrees, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const ZRotation a = FromDegrees(fromDegrees);
  ZRotation b = FromDegrees(toDegrees);
  // Both signs of a pair mean the same rotation, and flipping one picks the shorter way: from 170
  // to -170 degrees, halfway is 180 rather than 0.
  if (a.z * b.z + a.w * b.w < 0.0f) b = {-b.z, -b.w};
  const float z = a.z + (b.z - a.z) * t;
  const float w = a.w + (b.w - a.w) * t;
  if (z * z + w * w < 1e-12f) return toDegrees;
  return 2.0f * std::atan2(z, w) * engine::kRad2Deg;
}

}  // namespace

AimIndicator::AimIndicator()
    : angles{{45.0f, {1.0f, 1.0f}}, {22.5f, {1.0f, 0.75f}}, {-22.5f, {1.0f, -0.25f}}, {-45.0f, {1.0f, -0.5f}}} {
  ApplyIndex();
}

void AimIndicator::Start() {
  angle_ = 0.0f;
  index = kStartIndex;
  ApplyIndex();
  animator = GetComponent<engine::Animator>();
}

void AimIndicator::Step(bool up, bool down) {
  if (!up && !down) {
    // Zeroing the timer on release makes the next press step at once.
    repeatTimer = 0.0f;
    return;
  }
  if (engine::Animator* a = animator.Get()) {
    // A hide left pending from the frames the arrow was hidden would send it straight back.
    a->ResetTrigger(hideId_);
    a->SetTrigger(showId_);
  }
  showTimer = showDuration;

  // With a delay of 0.2 and frames of 0.05 seconds, a held button steps about every fourth frame.
  repeatTimer -= engine::Time::deltaTime();
  if (repeatTimer > 0.0f) return;
  const int last = static_cast<int>(angles.size()) - 1;
  // The list starts with the highest aim, so up lowers the index; both ends stop instead of
  // wrapping.
  index = up ? std::max(index - 1, 0) : std::min(index + 1, last);
  repeatTimer = repeatDelay;
  ApplyIndex();
}

void AimIndicator::Update() {
  showTimer -= engine::Time::deltaTime();
  if (showTimer <= 0.0f) {
    if (engine::Animator* a = animator.Get()) {
      // This branch repeats every frame while the arrow is hidden, which is why Step clears the
      // hide trigger.
      a->ResetTrigger(showId_);
      a->SetTrigger(hideId_);
    }
    return;
  }
  engine::Transform& t = transform();
  // The share of the turn grows with the frame time and is clamped to 1, so a frame of 0.1 seconds
  // or more lands on the target.
  t.SetLocalRotation(NlerpDegrees(t.localRotation(), angle_, engine::Time::deltaTime() * 10.0f));
}

void AimIndicator::ApplyIndex() {
  if (angles.empty()) return;
  // The index is a public field, so it is brought into range before use.
  index = std::clamp(index, 0, static_cast<int>(angles.size()) - 1);
  angle_ = angles[static_cast<std::size_t>(index)].angle;
  direction_ = angles[static_cast<std::size_t>(index)].direction;
}

std::shared_ptr<const engine::AnimatorController> AimIndicator::ArrowController() {
  // Built on the first call and then shared as const.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    const int show = c->AddParameter(kShowTrigger, engine::AnimatorParameterType::Trigger);
    const int hide = c->AddParameter(kHideTrigger, engine::AnimatorParameterType::Trigger);
    auto visibility = [](const char* name, float active) {
      auto clip = std::make_shared<engine::AnimationClip>();
      clip->name = name;
      clip->length = 0.0f;
      clip->curves.push_back({kArrowPath, engine::AnimatedProperty::Active, {{0.0f, active}}, true});
      return clip;
    };
    const int hidden = c->AddState("Hidden", visibility("Hidden", 0.0f));
    const int shown = c->AddState("Shown", visibility("Shown", 1.0f));
    c->AddTransition({hidden, shown, {{show, engine::AnimatorConditionMode::If, 0.0f}}, false, 1.0f});
    c->AddTransition({shown, hidden, {{hide, engine::AnimatorConditionMode::If, 0.0f}}, false, 1.0f});
    return std::shared_ptr<const engine::AnimatorController>(std::move(c));
  }();
  return controller;
}

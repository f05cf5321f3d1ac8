/*
 * Turns a charge percentage into a partial ring and a flag for the animator. SetCharge converts
 * the percentage to a fill, picks the look for it and stores both on the gauge; Draw reads them
 * later and rebuilds the ring's triangles. The controller built at the end switches clips on the
 * same named flag that SetCharge writes.
 */
#include "match/charge_meter.h"

#include <algorithm>
#include <cmath>

#include "platform/sprite_renderer.h"
#include "platform/transform.h"

void ChargeGauge::Draw(const engine::RenderContext& context) {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  // The negated test also stops a NaN fill, which std::clamp passes through and which could not be
  // cast to a segment count.
  if (!(fill > 0.0f) || sprite.color.a <= 0.0f) return;
  constexpr float kPi = 3.14159265358979f;
  constexpr int kSegmentsPerCircle = 48;
  // The count follows the fill, so a segment spans at most 7.5 degrees: 0.5 gives 24 segments,
  // 0.01 gives one.
  const int segments = std::max(1, static_cast<int>(std::ceil(fill * kSegmentsPerCircle)));
  const float inner = std::max(0.0f, radius - thickness);
  std::vector<engine::Vector2>& points = points_;
  points.clear();
  auto at = [&](float r, float angle) {
    return engine::TransformLocal2D(transform(), {std::cos(angle) * r, std::sin(angle) * r});
  };
  for (int i = 0; i < segments; ++i) {
    // Angles fall from pi, so a fill of 0.5 ends at angle 0. Each a1 equals the next segment's a0,
    // which leaves no gap between neighbours.
    const float a0 = kPi - 2.0f * kPi * fill * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kPi - 2.0f * kPi * fill * static_cast<float>(i + 1) / static_cast<float>(segments);
    const engine::Vector2 o0 = at(radius, a0), o1 = at(radius, a1), i0 = at(inner, a0), i1 = at(inner, a1);
    points.insert(points.end(), {o0, o1, i1, o0, i1, i0});
  }
  colors_.assign(points.size(), sprite.color);
  context.FillTriangles(points, colors_);
}

void ChargeMeter::Start() {
  if (ChargeGauge* gauge = fillImage.Get()) gauge->fillAmount = 0.0f;
}

void ChargeMeter::SetCharge(float percent) {
  // Must come before the clamp, which would return NaN unchanged.
  if (std::isnan(percent)) percent = 0.0f;
  const float fill = std::clamp(percent / 100.0f * kFullFill, 0.0f, kFullFill);

  ChargeGauge* gauge = fillImage.Get();
  if (gauge && !levelSprites.empty()) {
    // In percent the steps lie at 50 and 80: a charge of 80 gives 0.4, still the middle level.
    // With fewer than three looks the last one stands in for the missing levels.
    const std::size_t level = fill <= 0.25f ? 0 : fill <= 0.4f ? 1 : 2;
    gauge->sprite = levelSprites[std::min(level, levelSprites.size() - 1)];
  }
  if (engine::Animator* a = animator.Get()) {
    // At zero the flag is left as it was: only a charge that is there says whether it is nearly full.
    if (fill >= 0.48f)
      a->SetBool(nearlyFullId_, true);
    else if (fill > 0.0f)
      a->SetBool(nearlyFullId_, false);
  }
  if (gauge) gauge->fillAmount = fill;
}

std::shared_ptr<const engine::AnimatorController> ChargeMeter::PulseController() {
  // Built on the first call; later calls share the same read-only controller.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    const int nearlyFull = c->AddParameter(kNearlyFullBool, engine::AnimatorParameterType::Bool);
    auto steady = std::make_shared<engine::AnimationClip>();
    steady->name = "Steady";
    steady->curves.push_back({"", engine::AnimatedProperty::ScaleX, {{0.0f, 1.0f}}, true});
    steady->curves.push_back({"", engine::AnimatedProperty::ScaleY, {{0.0f, 1.0f}}, true});
    auto pulse = std::make_shared<engine::AnimationClip>();
    pulse->name = "Pulse";
    pulse->length = 0.3f;
    pulse->loop = true;
    // First and last keys are equal, so the loop restarts without a jump in scale.
    const std::vector<engine::PropertyKey> keys{{0.0f, 1.0f}, {0.15f, 1.15f}, {0.3f, 1.0f}};
    pulse->curves.push_back({"", engine::AnimatedProperty::ScaleX, keys, false});
    pulse->curves.push_back({"", engine::AnimatedProperty::ScaleY, keys, false});
    const int steadyState = c->AddState("Steady", steady);
    const int pulseState = c->AddState("Pulse", pulse);
    c->AddTransition({steadyState, pulseState, {{nearlyFull, engine::AnimatorConditionMode::If, 0.0f}}, false, 1.0f});
    c->AddTransition({pulseState, steadyState, {{nearlyFull, engine::AnimatorConditionMode::IfNot, 0.0f}}, false, 1.0f});
    return std::shared_ptr<const engine::AnimatorController>(std::move(c));
  }();
  return controller;
}

#pragma once

#include <memory>
#include <vector>

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/render_system.h"

/// The look of the gauge at one charge level.
struct GaugeSprite {
  engine::Color color = engine::Color::White();
  bool operator==(const GaugeSprite&) const = default;
};

/// A radially filled ring drawn in the world: `fillAmount` 1 is the whole circle, filled clockwise from the
/// left, so 0.5 is the upper half.
class ChargeGauge : public engine::Renderer {
 public:
  float fillAmount = 1.0f;
  GaugeSprite sprite;
  float radius = 0.6f;
  float thickness = 0.14f;

  void Draw(const engine::RenderContext& context) override;

 private:
  // The ring's triangles and their colours, rebuilt at each draw in the same buffers.
  std::vector<engine::Vector2> points_;
  std::vector<engine::Color> colors_;
};

/// Shows the kick charge on a half-circle gauge above the character: the gauge's look changes with the level
/// and the animator is told when the charge is nearly full. The kick charger feeds it every physics step.
class ChargeMeter : public engine::Component {
 public:
  static constexpr const char* kNearlyFullBool = "NearlyFull";
  /// The fill of a full charge: half the circle.
  static constexpr float kFullFill = 0.5f;

  engine::Handle<engine::Animator> animator;
  engine::Handle<ChargeGauge> fillImage;
  /// Low, middle, high.
  std::vector<GaugeSprite> levelSprites;

  void Start() override;
  /// `percent` of the full charge; outside 0..100 it is clamped, and a value that is not a number reads as 0.
  void SetCharge(float percent);

  /// A steady gauge that pulses while the nearly-full flag is set; it scales the animator's own object.
  static std::shared_ptr<const engine::AnimatorController> PulseController();

 private:
  int nearlyFullId_ = engine::Animator::StringToHash(kNearlyFullBool);
};

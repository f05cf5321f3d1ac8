#pragma once

#include "platform/math.h"
#include "platform/scene.h"

class RoundHud;

namespace match_hud {

/// Where the HUD's pieces sit, in canvas units of the 1920 x 1080 reference (y up, from the anchors):
/// the clock at the top centre, the icon rows beside it (team 1 to the left, the side it defends), the
/// banner across the middle.
inline constexpr engine::Vector2 kClockPosition{0.0f, -70.0f};
inline constexpr float kIconRowInner = 300.0f;
inline constexpr float kIconSpacing = 52.0f;
inline constexpr float kIconSize = 38.0f;
inline constexpr int kIconCount = 10;
inline constexpr engine::Vector2 kBannerPosition{0.0f, 120.0f};
inline constexpr float kBannerHeight = 280.0f;

/// The round HUD of a match scene: its canvas, the clock, both icon rows and the banner, with their
/// animators and the banner's sounds.
RoundHud& AddRoundHud(engine::Scene& scene);

}  // namespace match_hud

#pragma once

#include "platform/math.h"
#include "platform/scene.h"
#include "match/squash_stretch.h"
#include "platform/sprite_renderer.h"

#include "platform/sprite_renderer.h"

namespace engine {
class GameObject;
class ParticleBurst;
}  // namespace engine

/// The look of the match scenes, in one place: every colour and size the stage, the camera and the
/// transition use. Stage pieces, characters and the HUD read their colours from here.
namespace match_art {

// Palette: a dark backdrop, calm greys and slate for the stage, and team colours that stay apart for
// colour-blind players (orange against blue differ in lightness as well as hue).
inline constexpr engine::Color kBackground{0.075f, 0.082f, 0.110f, 1.0f};
inline constexpr engine::Color kBackWall{0.110f, 0.125f, 0.165f, 1.0f};
inline constexpr engine::Color kBackWallLine{0.145f, 0.163f, 0.212f, 1.0f};
inline constexpr engine::Color kFloor{0.361f, 0.392f, 0.455f, 1.0f};
inline constexpr engine::Color kWall{0.290f, 0.318f, 0.376f, 1.0f};
inline constexpr engine::Color kPlatform{0.478f, 0.545f, 0.608f, 1.0f};
inline constexpr engine::Color kSlope{0.400f, 0.439f, 0.506f, 1.0f};
inline constexpr engine::Color kTeamOrange{0.949f, 0.557f, 0.129f, 1.0f};
inline constexpr engine::Color kTeamBlue{0.200f, 0.510f, 0.898f, 1.0f};
inline constexpr engine::Color kTeamOrangeTint{0.949f, 0.557f, 0.129f, 0.08f};
inline constexpr engine::Color kTeamBlueTint{0.200f, 0.510f, 0.898f, 0.08f};
inline constexpr engine::Color kBall{0.945f, 0.945f, 0.925f, 1.0f};
inline constexpr engine::Color kText{0.945f, 0.945f, 0.925f, 1.0f};
inline constexpr engine::Color kTransition{0.047f, 0.051f, 0.071f, 1.0f};
// Effects and the pieces of the sandbox and prototype stages.
inline constexpr engine::Color kFlash{1.000f, 0.902f, 0.553f, 1.0f};
inline constexpr engine::Color kShell{0.851f, 0.690f, 0.318f, 1.0f};
inline constexpr engine::Color kShotWarm{1.000f, 0.780f, 0.341f, 1.0f};
inline constexpr engine::Color kShotCool{0.545f, 0.898f, 1.000f, 1.0f};
inline constexpr engine::Color kCritterWalking{0.851f, 0.341f, 0.400f, 1.0f};
inline constexpr engine::Color kCritterPatrol{0.604f, 0.412f, 0.851f, 1.0f};
inline constexpr engine::Color kCritterHop{0.361f, 0.765f, 0.447f, 1.0f};
inline constexpr engine::Color kCrumbling{0.702f, 0.561f, 0.420f, 1.0f};
inline constexpr engine::Color kSensor{0.420f, 0.451f, 0.522f, 1.0f};
inline constexpr engine::Color kLaser{1.000f, 0.282f, 0.282f, 0.55f};
inline constexpr engine::Color kCollectible{1.000f, 0.831f, 0.251f, 1.0f};
inline constexpr engine::Color kBomb{0.180f, 0.192f, 0.227f, 1.0f};
inline constexpr engine::Color kFuse{1.000f, 0.451f, 0.200f, 1.0f};
inline constexpr engine::Color kHitIcon{0.922f, 0.322f, 0.361f, 1.0f};

/// Team 1 is orange, team 2 blue; anything else is neutral text colour.
engine::Color TeamColor(int team);

// Sizes, in world units. The stage is framed to kStageWidth across on every common aspect.
inline constexpr float kStageWidth = 32.0f;
inline constexpr float kStageHeight = 18.0f;
inline constexpr float kCameraSize16by9 = 9.0f;
inline constexpr float kCameraSize16by10 = 10.0f;
inline constexpr float kCameraSize4by3 = 12.0f;
inline constexpr float kCameraSizeOther = 10.0f;
inline constexpr float kCameraDepth = -10.0f;
inline constexpr float kCornerRadius = 0.15f;
inline constexpr float kBackWallLineWidth = 0.06f;
inline constexpr float kBackWallLineSpacing = 2.0f;
/// The share of the stage width at each end tinted with the colour of the team that defends it.
inline constexpr float kTeamEndShare = 0.125f;

// The transition: a solid wipe across the screen, quick to cover so that it is done before the next round
// asks to uncover, slower to reveal.
inline constexpr float kCoverSeconds = 0.15f;
inline constexpr float kRevealSeconds = 0.35f;
inline constexpr engine::Vector2 kUiReferenceResolution{1920.0f, 1080.0f};

// Sorting orders: back to front.
inline constexpr int kOrderBackdrop = -100;
inline constexpr int kOrderStage = 0;
inline constexpr int kOrderItems = 10;
inline constexpr int kOrderCharacters = 20;
inline constexpr int kOrderBall = 30;
inline constexpr int kOrderEffects = 40;
inline constexpr int kTransitionCanvasOrder = 1000;

/// A child of `parent` named `name` at local position `at` (turned by `rotation` degrees), drawn as `shape` of
/// `size` in `color` at sorting order `order`.
engine::SpriteRenderer& AddShapeChild(engine::GameObject& parent, const char* name, engine::SpriteShape shape,
                                      engine::Vector2 at, engine::Vector2 size, engine::Color color, int order,
                                      float rotation = 0.0f);

/// Adds the stage's look to a piece: a rounded block of `size` in the given colour.
void AddBlockSprite(engine::GameObject& piece, engine::Vector2 size, engine::Color color);

/// A child of `parent` named `name` at `at` (local units) drawn as a shape of `size`: the parts of pieces,
/// critters and effects.
engine::SpriteRenderer& AddPartSprite(engine::GameObject& parent, const char* name, engine::SpriteShape shape,
                                      engine::Vector2 at, engine::Vector2 size, engine::Color color, int order,
                                      float cornerRadius = 0.06f);

/// How an effect burst looks: it sprays `count` particles that fade out from `color`.
struct BurstLook {
  int count = 16;
  float minSpeed = 1.0f;
  float maxSpeed = 4.0f;
  float lifetime = 0.6f;
  float size = 0.15f;
  engine::Color color = engine::Color::White();
};

/// A burst on `object`, drawn over the stage, fading to a clear version of its colour.
engine::ParticleBurst& AddFadingBurst(engine::GameObject& object, const BurstLook& look);

/// A "Squash" holder under `parent` with its `SquashStretch` (stretching along `axis`, relaxing below 0.5
/// units a second), and the object inside it, named `insideName`, that the art is drawn under. The holder
/// rests at (√2, √2): stretch x squash is the rest scale's length, 2, so a slow mover keeps its own shape and
/// a fast one its area; the inside undoes that rest scale. The caller names the speed source.
struct SquashHolder {
  SquashStretch& squash;
  engine::GameObject& inside;
};
SquashHolder AddSquashHolder(engine::GameObject& parent, const char* insideName, int axis, float stretchPerSpeed);

/// The dark back wall with its faint lines and the team-tinted ends, behind everything.
void AddBackdrop(engine::Scene& scene);

/// The screen transition alone: a canvas over everything with the pointer blocker, the wipe, its animator
/// and the MenuStateAnimator that drives them. Returns the root object.
engine::GameObject& AddTransition(engine::Scene& scene, bool startCovered);

/// The camera (framing, shake), the slow-motion manager, the backdrop and the screen transition of a match
/// scene. With `startCovered` the transition starts closed and the scene must open it.
void AddMatchArt(engine::Scene& scene, bool startCovered = false);

}  // namespace match_art

/*
 * Builds the shared scenery of a match scene from plain colours and shapes: a back wall of
 * rectangles, a framed camera, a slow-motion object and a wipe that covers and uncovers the
 * screen. AddMatchArt chains these steps, while the backdrop and the transition can also be added
 * alone. The wipe is an animator whose clips move the anchors of one full-screen image; a bool
 * parameter says which way it should go, and a MenuStateAnimator sits beside it on the canvas
 * root. The other functions are small helpers that dress pieces and effects and keep no state
 * between calls.
 */
#include "scenes/match_art.h"

#include <memory>

#include "foundation/camera_controller.h"
#include "match/camera_shake.h"
#include "match/hud/menu_state_animator.h"
#include "match/slow_motion.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/particle_burst.h"
#include "platform/sprite_renderer.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"

namespace match_art {

// Layering rests on sortingOrder: the wall is at -100, the lines at -99 and the team tints at -98,
// so all of it stays behind stage blocks at 0.
void AddBackdrop(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateGameObject("Backdrop");
  auto addRect = [&](const char* name, engine::Vector3 position, engine::Vector2 size, engine::Color color, int order) {
    engine::GameObject& piece = root.CreateChild(name);
    piece.transform().SetLocalPosition(position);
    auto& sprite = piece.AddComponent<engine::SpriteRenderer>();
    sprite.size = size;
    sprite.color = color;
    sprite.sortingOrder = order;
  };
  // A wider panel than the stage so that no aspect shows its edge.
  addRect("BackWall", {0.0f, 0.0f}, {kStageWidth * 2.0f, kStageHeight * 2.0f}, kBackWall, kOrderBackdrop);
  // 32 / 2 gives 16, so i runs from -8 to 8 and the lines stand at x = -16, -14 and so on up to
  // 16. Zero is skipped because the centre line is added separately at twice the width.
  const int lines = static_cast<int>(kStageWidth / kBackWallLineSpacing);
  for (int i = -lines / 2; i <= lines / 2; ++i) {
    if (i == 0) continue;
    addRect("Line", {static_cast<float>(i) * kBackWallLineSpacing, 0.0f}, {kBackWallLineWidth, kStageHeight * 2.0f},
            kBackWallLine, kOrderBackdrop + 1);
  }
  addRect("CentreLine", {0.0f, 0.0f}, {kBackWallLineWidth * 2.0f, kStageHeight * 2.0f}, kBackWallLine,
          kOrderBackdrop + 1);
  // Each side of the arena is faintly tinted with the colour of the team that defends it.
  const float endWidth = kStageWidth * kTeamEndShare;
  // endWidth is 32 * 0.125 = 4, so the centre lies at -(32 - 4) / 2 = -14 and the tint covers x
  // from -16 to -12, flush with the stage's edge. The blue end mirrors it.
  addRect("OrangeEnd", {-(kStageWidth - endWidth) * 0.5f, 0.0f}, {endWidth, kStageHeight * 2.0f}, kTeamOrangeTint,
          kOrderBackdrop + 2);
  addRect("BlueEnd", {(kStageWidth - endWidth) * 0.5f, 0.0f}, {endWidth, kStageHeight * 2.0f}, kTeamBlueTint,
          kOrderBackdrop + 2);
}

namespace {

void AddCamera(engine::Scene& scene) {
  engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.transform().SetPosition({0.0f, 0.0f, kCameraDepth});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = kCameraSize16by9;
  camera.backgroundColor = kBackground;
  cameraObject.AddComponent<CameraShake>();

  // The framing lives on its own object and reaches the camera through a pointer, so the camera
  // has to be created first and must outlive the controller's use of it.
  engine::GameObject& framing = scene.CreateGameObject("CameraController");
  framing.transform().SetPosition({0.0f, 0.0f, kCameraDepth});
  auto& controller = framing.AddComponent<CameraController>();
  controller.targetCamera = &camera;
  controller.sizeByAspect = true;
  // Each size is half the visible height, chosen to keep the width at 32: 9 * 2 * 16/9, 10 * 2 *
  // 16/10 and 12 * 2 * 4/3 all give 32. Changing kStageWidth means changing these too.
  controller.size16by9 = kCameraSize16by9;
  controller.size16by10 = kCameraSize16by10;
  controller.size4by3 = kCameraSize4by3;
  controller.sizeOther = kCameraSizeOther;
  controller.followEnabled = false;
  controller.followSpeed = 3.0f;
  controller.deadZoneWidth = 4.0f;
  controller.deadZoneHeight = 3.0f;
}

// Animates the left edge (min) and right edge (max) of the wipe as fractions of the screen width.
// For a zero length both keys fall at time 0, so callers pass equal from and to values to hold a
// still pose.
std::shared_ptr<engine::AnimationClip> WipeClip(const char* name, float length, float minFrom, float minTo,
                                                float maxFrom, float maxTo, bool finishEvent) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = name;
  clip->length = length;
  // The curves find their target by name, so "Wipe" must match the child that AddTransition
  // creates.
  clip->curves.push_back({"Wipe", engine::AnimatedProperty::AnchorMinX, {{0.0f, minFrom}, {length, minTo}}, false});
  clip->curves.push_back({"Wipe", engine::AnimatedProperty::AnchorMaxX, {{0.0f, maxFrom}, {length, maxTo}}, false});
  if (finishEvent) clip->events.push_back({length, MenuStateAnimator::kFinishedEvent});
  return clip;
}

std::shared_ptr<engine::AnimatorController> TransitionController(bool startCovered) {
  using engine::AnimatorConditionMode;
  using engine::AnimatorTransition;
  auto controller = std::make_shared<engine::AnimatorController>();
  // The parameter's starting value must agree with the default state chosen below; otherwise a
  // transition's condition would hold at once and the wipe would play unasked.
  const int open = controller->AddParameter(MenuStateAnimator::kOpenParameter, engine::AnimatorParameterType::Bool,
                                            startCovered ? 0.0f : 1.0f);
  // The wipe covers from the left and leaves to the right.
  const int opened =
      controller->AddState(MenuStateAnimator::kOpenState, WipeClip("Open", 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, false));
  // The left edge stays at 0 while the right edge runs from 0 to 1, so the cover grows from the
  // left. Opening then moves the left edge from 0 to 1 with the right edge fixed at 1. Only these
  // two moving clips carry the finish event.
  const int closing = controller->AddState("Closing", WipeClip("Closing", kCoverSeconds, 0.0f, 0.0f, 0.0f, 1.0f, true));
  const int closed =
      controller->AddState(MenuStateAnimator::kClosedState, WipeClip("Closed", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, false));
  const int opening =
      controller->AddState("Opening", WipeClip("Opening", kRevealSeconds, 0.0f, 1.0f, 1.0f, 1.0f, true));
  controller->SetDefaultState(startCovered ? closed : opened);
  const engine::AnimatorCondition isOpen{open, AnimatorConditionMode::If, 0.0f};
  const engine::AnimatorCondition isClosed{open, AnimatorConditionMode::IfNot, 0.0f};
  // Closing and opening can each turn into the other when the bool flips midway. The two entries
  // without a condition lead on to the resting states once the clip has played through.
  controller->AddTransition({opened, closing, {isClosed}, false, 1.0f});
  controller->AddTransition({closing, opening, {isOpen}, false, 1.0f});
  controller->AddTransition({closing, closed, {}, true, 1.0f});
  controller->AddTransition({closed, opening, {isOpen}, false, 1.0f});
  controller->AddTransition({opening, closing, {isClosed}, false, 1.0f});
  controller->AddTransition({opening, opened, {}, true, 1.0f});
  return controller;
}

}  // namespace

engine::Color TeamColor(int team) {
  if (team == 1) return kTeamOrange;
  if (team == 2) return kTeamBlue;
  return kText;
}

// Leaves the corner radius at the renderer's default; AddPartSprite sets a radius but takes no
// rotation.
engine::SpriteRenderer& AddShapeChild(engine::GameObject& parent, const char* name, engine::SpriteShape shape,
                                      engine::Vector2 at, engine::Vector2 size, engine::Color color, int order,
                                      float rotation) {
  engine::GameObject& piece = parent.CreateChild(name);
  piece.transform().SetLocalPosition({at.x, at.y, 0.0f});
  piece.transform().SetLocalRotation(rotation);
  auto& sprite = piece.AddComponent<engine::SpriteRenderer>();
  sprite.shape = shape;
  sprite.size = size;
  sprite.color = color;
  sprite.sortingOrder = order;
  return sprite;
}

// The renderer goes on the piece itself, not on a child, so the piece must not need another look
// of its own.
void AddBlockSprite(engine::GameObject& piece, engine::Vector2 size, engine::Color color) {
  auto& sprite = piece.AddComponent<engine::SpriteRenderer>();
  sprite.shape = engine::SpriteShape::RoundedRectangle;
  sprite.size = size;
  sprite.cornerRadius = kCornerRadius;
  sprite.color = color;
  sprite.sortingOrder = kOrderStage;
}

engine::SpriteRenderer& AddPartSprite(engine::GameObject& parent, const char* name, engine::SpriteShape shape,
                                      engine::Vector2 at, engine::Vector2 size, engine::Color color, int order,
                                      float cornerRadius) {
  engine::GameObject& part = parent.CreateChild(name);
  part.transform().SetLocalPosition({at.x, at.y, 0.0f});
  auto& sprite = part.AddComponent<engine::SpriteRenderer>();
  sprite.shape = shape;
  sprite.size = size;
  sprite.color = color;
  sprite.cornerRadius = cornerRadius;
  sprite.sortingOrder = order;
  return sprite;
}

// startCovered decides the blocker, the wipe's first anchors, the animator's default state and the
// shown state; all four must describe the same situation.
engine::GameObject& AddTransition(engine::Scene& scene, bool startCovered) {
  engine::GameObject& root = scene.CreateGameObject("Transition");
  auto& canvas = root.AddComponent<engine::UICanvas>();
  canvas.referenceResolution = kUiReferenceResolution;
  canvas.sortingOrder = kTransitionCanvasOrder;

  // A clear full-screen graphic that holds the pointer while the wipe runs.
  engine::GameObject& blockerObject = root.CreateChild("InputBlocker");
  blockerObject.AddComponent<engine::RectTransform>().StretchToParent();
  auto& blocker = blockerObject.AddComponent<engine::UIImage>();
  blocker.color = engine::Color::Clear();
  blocker.raycastTarget = startCovered;

  engine::GameObject& wipeObject = root.CreateChild("Wipe");
  auto& wipeRect = wipeObject.AddComponent<engine::RectTransform>();
  wipeRect.StretchToParent();
  if (!startCovered) wipeRect.anchorMin.x = 1.0f;  // nothing covered before the animator first runs
  auto& wipe = wipeObject.AddComponent<engine::UIImage>();
  wipe.color = kTransition;
  wipe.raycastTarget = false;

  auto& animator = root.AddComponent<engine::Animator>();
  animator.controller = TransitionController(startCovered);
  // Transitions run between points in slow motion and over a paused match: real time, always.
  animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;

  auto& transition = root.AddComponent<MenuStateAnimator>();
  transition.animator = &animator;
  transition.inputBlocker = &blocker;
  transition.state = startCovered ? 1 : 0;
  // Called after the animator and blocker pointers are set, so that both are in place when the
  // state is applied. State 1 is covered, 0 is open.
  transition.SetShownState(startCovered ? 1 : 0);
  return root;
}

void AddMatchArt(engine::Scene& scene, bool startCovered) {
  AddCamera(scene);
  scene.CreateGameObject("SlowMotion").AddComponent<SlowMotion>();
  AddBackdrop(scene);
  AddTransition(scene, startCovered);
}

SquashHolder AddSquashHolder(engine::GameObject& parent, const char* insideName, int axis, float stretchPerSpeed) {
  constexpr float kRest = 1.41421356f;
  engine::GameObject& holder = parent.CreateChild("Squash");
  holder.transform().SetLocalScale({kRest, kRest, 1.0f});
  auto& squash = holder.AddComponent<SquashStretch>();
  squash.axis = axis;
  squash.baseScale = kRest;
  squash.minSpeed = 0.5f;
  squash.stretchPerSpeed = stretchPerSpeed;
  engine::GameObject& inside = holder.CreateChild(insideName);
  // 1.41421356 * 0.70710678 is 1, so art under this object keeps its authored size at rest. Art
  // hung on the holder directly would be drawn about 1.41 times too large.
  inside.transform().SetLocalScale({1.0f / kRest, 1.0f / kRest, 1.0f});
  return {squash, inside};
}

engine::ParticleBurst& AddFadingBurst(engine::GameObject& object, const BurstLook& look) {
  auto& burst = object.AddComponent<engine::ParticleBurst>();
  burst.count = look.count;
  burst.minSpeed = look.minSpeed;
  burst.maxSpeed = look.maxSpeed;
  burst.lifetime = look.lifetime;
  burst.size = look.size;
  burst.startColor = look.color;
  // Only alpha changes over a particle's life; keeping the same red, green and blue avoids a drift
  // towards black as it fades.
  burst.endColor = engine::Color{look.color.r, look.color.g, look.color.b, 0.0f};
  burst.sortingOrder = kOrderEffects;
  return burst;
}

}  // namespace match_art

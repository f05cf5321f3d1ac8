/*
 * Assembles the scoring objects of two kinds of stage in code: a match with a goal at each wall,
 * and a target stage with six discs to hit. Both use the same ball spawner at the same height.
 * Each goal or target is one object carrying a trigger collider, a look and a particle burst, and
 * its gameplay component is added last because it is handed pointers to the parts made before it.
 * Positions come from MatchGoalLayout and MatchStage, so the pieces follow the arena's
 * measurements.
 */
#include "scenes/match_goals.h"

#include <array>
#include <string>

#include "match/goal_zone.h"
#include "match/layers.h"
#include "match/skin_selector.h"
#include "match/target.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/particle_burst.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/ball_prefabs.h"
#include "scenes/match_art.h"
#include "scenes/match_stage.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kGoalFrame{0.90f, 0.91f, 0.93f, 1.0f};
constexpr Color kNetLine{0.90f, 0.91f, 0.93f, 0.22f};
constexpr Color kTargetRing{0.93f, 0.25f, 0.28f, 1.0f};
constexpr float kTargetRadius = 0.45f;

// Size and position are in the parent's local units, with the position marking the rectangle's
// centre.
engine::SpriteRenderer& AddRect(GameObject& parent, const char* name, Vector2 at, Vector2 size, Color color,
                                int order) {
  GameObject& piece = parent.CreateChild(name);
  piece.transform().SetLocalPosition({at.x, at.y, 0.0f});
  auto& sprite = piece.AddComponent<engine::SpriteRenderer>();
  sprite.size = size;
  sprite.color = color;
  sprite.sortingOrder = order;
  return sprite;
}

/// The goal's art for side 0 (a goal against the left wall): the net behind, the post and the crossbar on
/// the side that faces the field. Local to the goal's centre.
GameObject& AddGoalArt(GameObject& goal, Color teamTint) {
  using L = MatchGoalLayout;
  // All art hangs under this one child, so moving or flipping its transform affects the whole
  // picture but leaves the trigger and the burst alone.
  GameObject& art = goal.CreateChild("GoalArt");
  const float halfW = L::kGoalWidth * 0.5f;
  const float halfH = L::kGoalHeight * 0.5f;
  AddRect(art, "Back", {0.0f, 0.0f}, {L::kGoalWidth, L::kGoalHeight}, teamTint, match_art::kOrderStage - 1);
  constexpr int kNetColumns = 4;
  // Starts at 1 and stops before kNetColumns so that no line falls on the goal's edges: with a
  // width of 1.6 the columns stand at x = -0.4, 0 and 0.4. The rows work the same way, giving five
  // lines.
  for (int i = 1; i < kNetColumns; ++i) {
    const float x = -halfW + L::kGoalWidth * static_cast<float>(i) / kNetColumns;
    AddRect(art, "NetColumn", {x, 0.0f}, {0.04f, L::kGoalHeight}, kNetLine, match_art::kOrderStage - 1);
  }
  constexpr int kNetRows = 6;
  for (int i = 1; i < kNetRows; ++i) {
    const float y = -halfH + L::kGoalHeight * static_cast<float>(i) / kNetRows;
    AddRect(art, "NetRow", {0.0f, y}, {L::kGoalWidth, 0.04f}, kNetLine, match_art::kOrderStage - 1);
  }
  constexpr float kBar = 0.14f;
  // Shifted inwards by half the bar, to x = 0.8 - 0.07 = 0.73, so the post's outer face meets the
  // trigger's edge. Order 10 puts the frame over the net at -1, yet under characters at 20 and the
  // ball at 30.
  AddRect(art, "Post", {halfW - kBar * 0.5f, 0.0f}, {kBar, L::kGoalHeight}, kGoalFrame, match_art::kOrderItems);
  AddRect(art, "Crossbar", {0.0f, halfH - kBar * 0.5f}, {L::kGoalWidth, kBar}, kGoalFrame, match_art::kOrderItems);
  return art;
}

}  // namespace

// Any side other than 0 is placed at the right wall. The art is built alike for both sides, and
// its transform goes to the zone together with the side.
GoalZone& AddGoal(engine::Scene& scene, int side) {
  using L = MatchGoalLayout;
  using S = MatchStage;
  GameObject& goal = scene.CreateGameObject(side == 0 ? "GoalLeft" : "GoalRight");
  const float direction = side == 0 ? -1.0f : 1.0f;
  // The position is the goal's centre, so half the width keeps it inside the wall and half the
  // height, 1.6, stands it on the floor.
  goal.transform().SetPosition(
      {direction * (S::kInnerHalfWidth - L::kGoalWidth * 0.5f), S::kFloorTop + L::kGoalHeight * 0.5f, 0.0f});
  auto& trigger = goal.AddComponent<engine::BoxCollider2D>();
  trigger.SetSize({L::kGoalWidth, L::kGoalHeight});
  trigger.SetIsTrigger(true);

  // The team that scores here: side 0 is defended by team 1, so team 2 celebrates.
  const Color scorer = match_art::TeamColor(GoalZone::CreditedTeam(side));
  const Color defender = match_art::TeamColor(GoalZone::DefendingTeam(side));
  GameObject& art = AddGoalArt(goal, Color{defender.r, defender.g, defender.b, 0.12f});

  GameObject& burstObject = goal.CreateChild("GoalParticles");
  // The values fill BurstLook in declaration order: count, speeds, lifetime, size, colour.
  // Reordering that struct would silently change this burst and the target's.
  auto& burst = match_art::AddFadingBurst(burstObject, {40, 2.0f, 7.0f, 0.9f, 0.18f, scorer});

  auto& zone = goal.AddComponent<GoalZone>();
  zone.side = side;
  zone.goalParticles = &burst;
  zone.decoration = &art.transform();
  return zone;
}

SkinSelector& AddBallSpawner(engine::Scene& scene, engine::Vector3 position) {
  GameObject& object = scene.CreateGameObject("BallSpawner");
  object.transform().SetPosition(position);
  auto& spawner = object.AddComponent<SkinSelector>();
  // The spawner gets the full list of skins as well as a single prefab, which starts as ball 0.
  spawner.skins = BallPrefabs();
  spawner.prefab = BallPrefab(0);
  return spawner;
}

Target& AddTarget(engine::Scene& scene, engine::Vector3 position) {
  GameObject& object = scene.CreateGameObject("Target");
  object.transform().SetPosition(position);
  auto& trigger = object.AddComponent<engine::CircleCollider2D>();
  trigger.SetRadius(kTargetRadius);
  trigger.SetIsTrigger(true);

  // One renderer is the whole look, so that hiding it hides the target.
  auto& look = object.AddComponent<engine::SpriteRenderer>();
  look.shape = engine::SpriteShape::Polygon;
  look.size = {2.0f * kTargetRadius, 2.0f * kTargetRadius};
  // The corners span one unit, so a size of 0.9 puts each 0.45 from the centre, on the trigger's
  // circle.
  look.points = {{0.0f, 0.5f}, {0.5f, 0.0f}, {0.0f, -0.5f}, {-0.5f, 0.0f}};
  look.color = kTargetRing;
  look.sortingOrder = match_art::kOrderItems;

  auto& burst = match_art::AddFadingBurst(object, {24, 1.5f, 5.0f, 0.6f, 0.14f, kTargetRing});

  auto& target = object.AddComponent<Target>();
  target.targetRenderer = &look;
  target.knockParticles = &burst;
  return target;
}

void AddMatchGoals(engine::Scene& scene) {
  AddGoal(scene, 0);
  AddGoal(scene, 1);
  AddBallSpawner(scene, {0.0f, MatchGoalLayout::kBallSpawnY, 0.0f});
}

void AddTargetStage(engine::Scene& scene) {
  using S = MatchStage;
  AddBallSpawner(scene, {0.0f, MatchGoalLayout::kBallSpawnY, 0.0f});
  // Low ones for a first kick, then the platforms' ends and the high corners for harder shots; the same
  // on both sides, so either direction is worth playing.
  const std::array<Vector2, 6> spots{{
      {-11.0f, S::kFloorTop + 1.2f},
      {11.0f, S::kFloorTop + 1.2f},
      {-S::kPlatformCentreX, S::kPlatformTop + 2.2f},
      {S::kPlatformCentreX, S::kPlatformTop + 2.2f},
      {-13.0f, 6.5f},
      {13.0f, 6.5f},
  }};
  // The array's size is fixed at 6: dropping a spot without lowering it would leave a zeroed entry
  // and put a target at the origin.
  for (const Vector2& spot : spots) AddTarget(scene, {spot.x, spot.y, 0.0f});
}

}  // namespace scenes

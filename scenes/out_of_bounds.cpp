#include "scenes/out_of_bounds.h"

#include "match/layers.h"
#include "platform/collider_2d.h"
#include "platform/physics_2d.h"
#include "platform/transform.h"
#include "scenes/match_stage.h"

namespace scenes {
namespace {

void AddZone(engine::GameObject& parent, const char* name, engine::Vector2 center, engine::Vector2 size) {
  engine::GameObject& zone = parent.CreateChild(name);
  zone.SetLayer(Layers::kOutOfBoundsLayer);
  zone.transform().SetLocalPosition({center.x, center.y, 0.0f});
  auto& box = zone.AddComponent<engine::BoxCollider2D>();
  box.SetSize(size);
  box.SetIsTrigger(true);
}

}  // namespace

void AddOutOfBoundsZones(engine::Scene& scene) {
  using S = MatchStage;
  // The stage's floor and walls are 3 units thick; the zones keep clear of them so that nothing standing
  // on the stage touches one, and reach far enough that a ball flying over a wall still comes down in one.
  constexpr float kStageThickness = 3.0f;
  constexpr float kGap = 1.0f;
  constexpr float kDepth = 6.0f;
  constexpr float kSideReach = 30.0f;
  const float outerX = S::kInnerHalfWidth + kStageThickness + kGap;
  const float floorBottom = S::kFloorTop - kStageThickness - kGap;
  const float bottom = floorBottom - kDepth;
  const float top = S::kWallTop + kSideReach;

  engine::GameObject& zones = scene.CreateGameObject("OutOfBounds");
  const float width = 2.0f * (outerX + kDepth);
  AddZone(zones, "Below", {0.0f, floorBottom - kDepth * 0.5f}, {width, kDepth});
  for (float side : {-1.0f, 1.0f}) {
    AddZone(zones, side < 0.0f ? "LeftSide" : "RightSide", {side * (outerX + kDepth * 0.5f), (bottom + top) * 0.5f},
            {kDepth, top - bottom});
  }
}

engine::GameObject& AddStompZone(engine::GameObject& character, engine::Vector2 localCenter,
                                 engine::Vector2 localSize) {
  // A holder of its own keeps the zone still while the body's animations squash and spin the body.
  engine::GameObject& zone = character.CreateChild("Head").CreateChild("StompZone");
  zone.SetLayer(Layers::kStompLayer);
  zone.transform().SetLocalPosition({localCenter.x, localCenter.y, 0.0f});
  auto& box = zone.AddComponent<engine::BoxCollider2D>();
  box.SetSize(localSize);
  box.SetIsTrigger(true);
  // A head zone that met hazards, goals or the arena's edge would pass those on to its character as if
  // the character itself had touched them.
  for (int layer = 0; layer < engine::Physics2D::kLayerCount; ++layer) {
    const bool character = layer == Layers::kPlayerLayer || layer == Layers::kImmunePlayerLayer;
    engine::Physics2D::IgnoreLayerCollision(Layers::kStompLayer, layer, !character);
  }
  return zone;
}

}  // namespace scenes

/*
 * Builds the arena from MatchStage's measures as children of one "Stage" object. Floor, walls and
 * platforms are boxes made by AddBlock, while the mound is a polygon put together by hand.
 * Collider and sprite of a piece are derived from the same numbers, so what players see is what
 * they touch. Layers are registered before any piece is assigned one.
 */
#include "scenes/match_stage.h"

#include <cmath>
#include <string>

#include "match/layers.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/match_art.h"

namespace scenes {
namespace {

// `center` is relative to the stage object, and one `size` feeds both collider and sprite.
void AddBlock(engine::GameObject& parent, std::string name, int layer, engine::Vector2 center, engine::Vector2 size,
              engine::Color color) {
  engine::GameObject& piece = parent.CreateChild(std::move(name));
  piece.SetLayer(layer);
  piece.transform().SetLocalPosition({center.x, center.y, 0.0f});
  piece.AddComponent<engine::BoxCollider2D>().SetSize(size);
  match_art::AddBlockSprite(piece, size, color);
}

}  // namespace

void BuildMatchStage(engine::Scene& scene) {
  Layers::Register();
  using S = MatchStage;
  const int solid = Layers::kSolidLevelLayer;

  engine::GameObject& stage = scene.CreateGameObject("Stage");
  // Thick enough that nothing tunnels through in one step, and reaching past the framed view.
  constexpr float kThickness = 3.0f;
  // The walls start at the floor's underside: -7.5 - 3 = -10.5, so up to 9.5 they are 20 high.
  const float wallBottom = S::kFloorTop - kThickness;
  const float wallHeight = S::kWallTop - wallBottom;
  // The centre lies half a thickness below the floor's top, at -9, so the walking surface is
  // exactly kFloorTop. The width of 2 * (15 + 3) = 36 runs under both walls and leaves no gap in
  // the corners.
  AddBlock(stage, "Floor", solid, {0.0f, S::kFloorTop - kThickness * 0.5f},
           {2.0f * (S::kInnerHalfWidth + kThickness), kThickness}, match_art::kFloor);
  for (float side : {-1.0f, 1.0f}) {
    AddBlock(stage, side < 0.0f ? "LeftWall" : "RightWall", solid,
             {side * (S::kInnerHalfWidth + kThickness * 0.5f), wallBottom + wallHeight * 0.5f}, {kThickness, wallHeight},
             match_art::kWall);
  }

  // Two gentle faces and a flat top, the same from either side so that neither team is favoured.
  const float run = S::kMoundHeight / std::tan(S::kSlopeAngle * engine::kDeg2Rad);
  const float halfBase = S::kMoundTopHalfWidth + run;
  engine::GameObject& mound = stage.CreateChild("Mound");
  mound.SetLayer(solid);
  // The origin is at mid-height, so the outline below runs from -h to h and its base rests on the
  // floor.
  mound.transform().SetLocalPosition({0.0f, S::kFloorTop + S::kMoundHeight * 0.5f, 0.0f});
  const float h = S::kMoundHeight * 0.5f;
  mound.AddComponent<engine::PolygonCollider2D>().SetPoints(
      {{-halfBase, -h}, {halfBase, -h}, {S::kMoundTopHalfWidth, h}, {-S::kMoundTopHalfWidth, h}});
  auto& moundSprite = mound.AddComponent<engine::SpriteRenderer>();
  moundSprite.shape = engine::SpriteShape::Polygon;
  moundSprite.size = {2.0f * halfBase, S::kMoundHeight};
  // Sprite points are fractions of `size`, unlike the collider's, which are in world units. The
  // top corner is 1.5 / 8.97, about 0.167, and scaled by the width gives 1.5 again.
  moundSprite.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {S::kMoundTopHalfWidth / (2.0f * halfBase), 0.5f},
                        {-S::kMoundTopHalfWidth / (2.0f * halfBase), 0.5f}};
  moundSprite.color = match_art::kSlope;
  moundSprite.sortingOrder = match_art::kOrderStage;

  constexpr float kPlatformThickness = 0.3f;
  for (float side : {-1.0f, 1.0f}) {
    // Centred half a thickness under kPlatformTop, so that the upper face is at that height.
    AddBlock(stage, side < 0.0f ? "LeftPlatform" : "RightPlatform", Layers::kOneWayLayer,
             {side * S::kPlatformCentreX, S::kPlatformTop - kPlatformThickness * 0.5f},
             {2.0f * S::kPlatformHalfWidth, kPlatformThickness}, match_art::kPlatform);
  }
}

}  // namespace scenes

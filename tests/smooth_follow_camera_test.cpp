// The smooth follow camera on the real loop: where it frames its character for each direction of motion,
// how it gets there, and how it takes up the next player character once its own is gone.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/tags.h"
#include "match/layers.h"
#include "match/player_controller.h"
#include "match/raycast_motor_2d.h"
#include "match/smooth_follow_camera.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "scenes/player_prefab.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
const Vector3 kOffset{3.0f, -1.0f, 10.0f};

/// A standing character found by its tag: an object with (optionally) a motor whose velocity is set by hand.
GameObject& TaggedTarget(engine::Scene& scene, Vector3 at, const float* motorVelocityX) {
  GameObject& o = scene.CreateGameObject("Hero");
  o.SetTag(Tags::Player);
  o.transform().SetPosition(at);
  if (motorVelocityX) {
    o.AddComponent<engine::BoxCollider2D>();
    o.AddComponent<RaycastMotor2D>().velocity = {*motorVelocityX, 0.0f, 0.0f};
  }
  return o;
}

SmoothFollowCamera& FollowCamera(engine::Scene& scene, bool useFixedUpdate) {
  GameObject& o = scene.CreateGameObject("Camera");
  auto& camera = o.AddComponent<SmoothFollowCamera>();
  camera.offset = kOffset;
  camera.useFixedUpdate = useFixedUpdate;
  return camera;
}

TEST(SmoothFollowCameraTest, FramesWithTheOffsetMirroredUnlessTheTargetMovesRight) {
  struct Row {
    const char* name;
    bool hasMotor;
    float velocityX;
    float offsetX;  // the x of the offset that is subtracted
    bool useFixedUpdate;
  };
  const std::vector<Row> rows{
      {"moving right", true, 2.0f, 3.0f, false},
      {"standing still", true, 0.0f, -3.0f, false},
      {"moving left", true, -2.0f, -3.0f, false},
      {"no motor", false, 0.0f, 3.0f, false},
      {"moving left, in the fixed step", true, -2.0f, -3.0f, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Runtime rt;
    const Vector3 at{5.0f, 2.0f, 0.0f};
    TaggedTarget(rt.scene(), at, row.hasMotor ? &row.velocityX : nullptr);
    SmoothFollowCamera& camera = FollowCamera(rt.scene(), row.useFixedUpdate);
    const Vector3 goal{at.x - row.offsetX, at.y - kOffset.y, at.z - kOffset.z};

    // Critically damped: the distance to the goal only shrinks, and it arrives.
    float lastDistance = (camera.transform().position() - goal).Magnitude();
    for (int frame = 0; frame < 120; ++frame) {
      rt.Step(kFrame);
      const float distance = (camera.transform().position() - goal).Magnitude();
      ASSERT_LE(distance, lastDistance + 1e-5f) << "frame " << frame;
      lastDistance = distance;
    }
    EXPECT_LT(lastDistance, 0.01f);
  }
}

TEST(SmoothFollowCameraTest, HoldsStillWithoutItsCharacterThenFollowsTheNextPlayerCharacter) {
  engine::Runtime rt;
  Layers::Register();
  const float standing = 0.0f;
  GameObject& first = TaggedTarget(rt.scene(), {0.0f, 0.0f, 0.0f}, &standing);
  SmoothFollowCamera& camera = FollowCamera(rt.scene(), false);
  rt.RunFor(2.0f, kFrame);
  EXPECT_NEAR(camera.transform().position().x, 3.0f, 0.01f) << "a standing character: mirrored offset";

  engine::Destroy(&first);
  rt.RunFor(1.0f, kFrame);
  const Vector3 held = camera.transform().position();
  EXPECT_NEAR(held.x, 3.0f, 0.01f) << "the camera keeps its place while there is no character";
  EXPECT_FALSE(camera.target.Alive());

  // The replacement: a player character that moves right, somewhere else.
  GameObject& next = rt.scene().Instantiate(scenes::CharacterPrefab(), {20.0f, 4.0f, 0.0f});
  auto* character = next.GetComponent<PlayerController>();
  ASSERT_NE(character, nullptr);
  character->SetEnabled(false);  // it stays where it is, and its motor's velocity is set by hand below
  rt.Step(kFrame);
  EXPECT_EQ(camera.target.Get(), &next.transform());
  EXPECT_EQ(camera.targetMotor.Get(), next.GetComponent<RaycastMotor2D>()) << "the new character's motor";

  next.GetComponent<RaycastMotor2D>()->velocity = {1.0f, 0.0f, 0.0f};
  rt.RunFor(2.0f, kFrame);
  const Vector3 goal = next.transform().position() - kOffset;
  EXPECT_NEAR(camera.transform().position().x, goal.x, 0.05f) << "moving right: the offset as set";
  EXPECT_NEAR(camera.transform().position().y, goal.y, 0.05f);
}

}  // namespace

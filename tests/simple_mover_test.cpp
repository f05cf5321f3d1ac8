// The prototype mover on the real loop, steered by keys injected into the keyboard's horizontal axis.

#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "match/simple_mover.h"
#include "platform/collider_2d.h"
#include "platform/game_object.h"
#include "platform/input_system.h"
#include "platform/log.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"

namespace {

using engine::Vector2;

constexpr float kStep = 0.02f;  // one frame, one physics step

TEST(SimpleMoverTest, PushesUpToTheCapBrakesAgainstTheMotionAndClampsFastBodies) {
  struct Row {
    const char* name;
    SDL_Scancode key;  // held; UNKNOWN for none
    float startX;      // horizontal velocity at the start
    float maxSpeed;
    float pushForce;
    float endX;  // after two seconds
  };
  const std::vector<Row> rows{
      {"right from rest", SDL_SCANCODE_D, 0.0f, 4.0f, 50.0f, 4.0f},
      {"left from rest", SDL_SCANCODE_LEFT, 0.0f, 4.0f, 50.0f, -4.0f},
      {"left while moving right", SDL_SCANCODE_A, 3.0f, 4.0f, 50.0f, -4.0f},
      {"no input, faster than the cap", SDL_SCANCODE_UNKNOWN, 6.0f, 4.0f, 50.0f, 4.0f},
      {"no input, slower than the cap", SDL_SCANCODE_UNKNOWN, -2.5f, 4.0f, 50.0f, -2.5f},
      {"the defaults of 0 stop all sideways motion", SDL_SCANCODE_D, 2.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Runtime rt;
    engine::GameObject& cart = rt.scene().CreateGameObject("Cart");
    cart.AddComponent<engine::BoxCollider2D>();
    auto& body = cart.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetVelocity({row.startX, 1.5f});
    auto& mover = cart.AddComponent<SimpleMover>();
    mover.maxSpeed = row.maxSpeed;
    mover.pushForce = row.pushForce;
    EXPECT_EQ(mover.body.Get(), &body);
    if (row.key != SDL_SCANCODE_UNKNOWN) engine::InputSystem::Get().InjectKey(row.key, true);

    // The cap is applied before the step's push, so a body may pass it by at most one step's push.
    const float slack = row.pushForce * kStep / body.mass() + 1e-3f;
    float fastest = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
      rt.Step(kStep);
      if (frame > 0) fastest = std::max(fastest, std::abs(body.velocity().x));
    }
    EXPECT_LE(fastest, row.maxSpeed + slack);
    EXPECT_NEAR(body.velocity().x, row.endX, slack);
    EXPECT_FLOAT_EQ(body.velocity().y, 1.5f) << "vertical motion is left alone";
  }
}

TEST(SimpleMoverTest, WithoutABodyItLogsOnceAndStaysIdle) {
  engine::Runtime rt;
  engine::LogCapture log;
  rt.scene().CreateGameObject("Ghost").AddComponent<SimpleMover>().maxSpeed = 3.0f;
  engine::InputSystem::Get().InjectKey(SDL_SCANCODE_D, true);
  rt.RunFrames(10, kStep);
  EXPECT_EQ(log.Count("SimpleMover on 'Ghost' has no Rigidbody2D"), 1);
}

}  // namespace

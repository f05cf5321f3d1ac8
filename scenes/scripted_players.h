#pragma once

#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"

class KickableBody;
class PlayerController;

namespace scenes {

/// Plays the match for all four input players by feeding the input kit what a simple human would press:
/// run behind the ball on the side away from the goal the character attacks, hold "Charge" on the way and
/// let go once the ball sits in front of the feet, step the aim with "TargetUp"/"TargetDown" first, and
/// jump for a ball that is above or over it. It only ever injects input, so every goal it produces went
/// through the characters, their kick chargers and the ball's physics. Deterministic: it draws no random
/// numbers and reads only the scene.
class ScriptedPlayers : public engine::Component {
 public:
  /// The aim index (into AimIndicator::angles) the characters pick for a ball up to the goal's height, and
  /// for one above it.
  int groundAim = 2;
  int highAim = 3;
  /// How far behind the ball the characters line up (centre to centre, world units).
  float standOff = 0.7f;
  /// The ball is "at the feet" when its centre lies this far ahead of the character's centre, and no more
  /// than `reachHeight` above or below it.
  float reachMin = 0.1f;
  float reachMax = 1.1f;
  float reachHeight = 0.9f;
  /// "Charge" is let go and pressed again after this long without a kick, before the character's own full
  /// charge would end the hold.
  float maxChargeHold = 2.5f;
  /// A ball this much higher than the character and within `jumpReach` sideways makes it jump.
  float jumpHeight = 1.2f;
  float jumpReach = 2.0f;
  /// Held this long, a jump rises to its full height.
  float jumpHoldSeconds = 0.15f;
  /// Pressing toward a spot this long without getting anywhere makes the character jump out of it.
  float stuckSeconds = 0.6f;

  /// Charge releases the driver made with the ball at the feet; an observation for tests and benchmarks.
  int releasesAtBall() const { return releasesAtBall_; }

  void Update() override;
  void OnDisable() override;

 private:
  struct Pad {
    bool chargeDown = false;
    float chargeHeldFor = 0.0f;
    bool jumpDown = false;
    float jumpHeldFor = 0.0f;
    /// A jump needs the button up for one frame before it can be pressed again.
    bool jumpCooling = false;
    float stuckFor = 0.0f;
    float lastX = 0.0f;
    bool hasLastX = false;
  };

  void Drive(PlayerController& character, const KickableBody* ball, float dt);
  void Release(int playerId);
  KickableBody* FindBall();

  std::array<Pad, 4> pads_{};
  engine::Handle<KickableBody> ball_;
  int releasesAtBall_ = 0;
  std::vector<PlayerController*> characters_;  // this frame's, in a buffer kept from frame to frame
};

/// Adds an object with the scripted players to `scene`.
ScriptedPlayers& AddScriptedPlayers(engine::Scene& scene);

/// The scenario shared by tests and benchmarks: registers the game's scenes on `runtime`, loads the match
/// scene at once and puts the scripted players into it. Null (logged) when the scene does not load.
ScriptedPlayers* LoadScriptedMatch(engine::Runtime& runtime);

}  // namespace scenes

#pragma once

#include <memory>

#include "match/player_controller.h"
#include "match/player_spawner.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/input_actions.h"
#include "platform/scene.h"

namespace scenes {

/// The spawn animation: a short flare at the spawn point whose event creates the character.
std::shared_ptr<const engine::AnimatorController> SpawnAnimatorController();

/// Seconds from the spawn trigger to the character appearing.
inline constexpr float kSpawnEventTime = 0.2f;

/// A spawner object with its spawn animation, spawning `prefab` for `team`.
PlayerSpawner& AddPlayerSpawner(engine::Scene& scene, int team, int order, engine::Vector3 position,
                                engine::Prefab prefab);

/// Picks up or throws when the character's player presses "Block": the press edge of an action the character
/// otherwise reads only as held, so a grab starts a block and a block started with an item in hand throws it.
/// Only while the character may act in its normal state.
class PickUpOnBlockPress : public engine::Component {
 public:
  static constexpr int kPickUpAction = engine::InputAction::Block;

  void SetCharacter(PlayerController& character) { character_ = &character; }
  void Update() override;

 private:
  engine::Handle<PlayerController> character_;
};

/// The character's animations and the parameters its controller sets.
std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController();

/// The player character: a kinematic box moved by its raycast motor on the player layer, a body in its
/// team's colour with an eye and a beak on the side it faces, the player marker above its head, its
/// effects and sounds. `faceLeft` turns it toward the left on its first frame.
engine::Prefab CharacterPrefab(bool faceLeft = false);

/// Where each team's characters appear in the arena, in spawner order.
struct SpawnPoints {
  static constexpr float kHeight = -6.8f;  // just above the floor, so that they settle onto it
  static constexpr float kTeamOneX[2] = {-10.0f, -5.0f};
  static constexpr float kTeamTwoX[2] = {10.0f, 5.0f};
};

/// Four spawners, two per team: team 1 on the left facing right, team 2 on the right facing left.
void AddPlayerSpawners(engine::Scene& scene);

}  // namespace scenes

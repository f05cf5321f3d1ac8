#pragma once

#include <vector>

#include "foundation/singleton.h"
#include "platform/event.h"
#include "platform/input_player.h"

/// Decides which input players take part: a player holding a gamepad or the keyboard is marked playing
/// (joined) at start and whenever a controller connects to it, and is let go when a disconnection leaves it
/// with neither. Every disconnection also pauses a running match on behalf of player 0. The playing flags
/// live in the input kit for the whole run, so every scene's assigner lists the same players.
class ControllerAssigner : public Singleton<ControllerAssigner> {
 public:
  /// Raised with a player marked playing, at start or when a controller connects to it (also again for a
  /// player who was already playing).
  static inline engine::Event<engine::InputPlayer&> PlayerJoined;
  /// Raised with a playing player that a disconnection left with no gamepad and no keyboard.
  static inline engine::Event<engine::InputPlayer&> PlayerLeft;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnControllerConnected(const engine::ControllerEventArgs& args);
  void OnControllerDisconnected(const engine::ControllerEventArgs& args);

  /// The joined players, in the kit's order; empty until the first rebuild.
  std::vector<engine::InputPlayer*> JoinedPlayers() const;
  /// The input player a joined id stands for, or null (the system player never joins).
  static engine::InputPlayer* JoinedPlayer(int id);
  const std::vector<int>& JoinedPlayerIds() const { return joinedPlayers; }
  void SetJoinedPlayers(std::vector<int> ids) { joinedPlayers = std::move(ids); }

  /// A gamepad or the keyboard is assigned to the player; the mouse alone does not count.
  static bool HoldsController(const engine::InputPlayer& player);

 private:
  void RebuildJoinedPlayers();

  /// Player ids, not pointers: the kit owns its players.
  std::vector<int> joinedPlayers;
  engine::Connection connected_;
  engine::Connection disconnected_;
};

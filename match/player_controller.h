#pragma once

#include <vector>

#include "match/player_state.h"
#include "platform/component.h"
#include "platform/input_player.h"
#include "platform/math.h"
#include "platform/sprite_renderer.h"

/// The character one human player steers in a match. The player spawner sets PlayerId and Team and calls
/// Initialize; from then on the character reads its own input player.
class PlayerController : public engine::Component {
 public:
  // Scene values.
  /// Marker colour per player id, for team 2 and team 1; the spawner picks one.
  std::vector<engine::Color> teamTwoSprites;
  std::vector<engine::Color> teamOneSprites;
  /// The player marker; the spawner sets its colour.
  engine::Handle<engine::SpriteRenderer> markerRenderer;
  /// The body.
  engine::Handle<engine::SpriteRenderer> spriteRenderer;

  int PlayerId() const { return playerId; }
  void SetPlayerId(int value) { playerId = value; }
  int Team() const { return team; }
  void SetTeam(int value) { team = value; }
  PlayerState State() const { return state; }

  /// Binds the input player of PlayerId. An id the input kit does not have leaves the character without
  /// input (logged).
  void Initialize();
  /// The bound input player, or null before Initialize.
  engine::InputPlayer* Input() const;

 protected:
  int playerId = 0;
  int team = 0;
  PlayerState state = PlayerState::Normal;
  /// Input players live as long as the runtime; the id is what is kept.
  int inputId_ = -2;
};

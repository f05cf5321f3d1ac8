#pragma once

#include <string>

/// The physics layers the game uses, by name, and where each sits. The scenes put objects on these layers
/// and gameplay looks them up by name, so the texts here are the one place they are written.
struct Layers {
  /// A character moves itself to the layer named by this prefix and its input player number + 1.
  static inline const std::string PlayerPrefix = "Player";
  static inline const std::string OutOfBounds = "OutOfBounds";
  static inline const std::string SolidLevel = "SolidLevel";
  static inline const std::string OneWay = "OneWay";
  /// Also the ball's tag.
  static inline const std::string Ball = "Ball";
  /// A character's head zone, which another character lands on to stomp it.
  static inline const std::string Stomp = "Stomp";
  /// Triggers that hurt a character that walks into them.
  static inline const std::string Hazard = "Hazard";
  /// Triggers that switch on the object above them when a character walks in.
  static inline const std::string Activation = "Activation";
  /// The zone around a critter that makes it hop when a character leaves it.
  static inline const std::string CritterZone = "CritterZone";
  /// Where a character sits while it is immune after a hit.
  static inline const std::string ImmunePlayer = "ImmunePlayer";
  /// A character's kick trigger: it meets the ball and nothing else, so that zones do not reach the character
  /// twice (once through its body, once through its kick trigger).
  static inline const std::string Kick = "Kick";
  /// Shots in flight: they meet everything but each other, so that a burst leaves its muzzle whole.
  static inline const std::string Projectile = "Projectile";
  /// Critters' bodies: they meet thrown items and shots, not each other.
  static inline const std::string Critter = "Critter";
  /// Dialogue zones: they meet characters only, so that shots and props pass through them.
  static inline const std::string DialogueZone = "DialogueZone";
  /// Where a prototype creature goes when it dies, out of play for whatever the scene lets ignore it.
  static inline const std::string DeadCreature = "DeadCreature";

  static constexpr int kPlayerLayer = 8;  // named by Tags::Player
  static constexpr int kFirstPerPlayerLayer = 9;
  static constexpr int kPerPlayerLayerCount = 4;
  static constexpr int kBallLayer = 13;
  static constexpr int kSolidLevelLayer = 14;
  static constexpr int kOneWayLayer = 15;
  static constexpr int kDeadCreatureLayer = 16;
  static constexpr int kOutOfBoundsLayer = 17;
  static constexpr int kStompLayer = 18;
  static constexpr int kHazardLayer = 19;
  static constexpr int kActivationLayer = 20;
  static constexpr int kCritterZoneLayer = 21;
  static constexpr int kImmunePlayerLayer = 22;
  static constexpr int kKickLayer = 23;
  static constexpr int kProjectileLayer = 24;
  static constexpr int kCritterLayer = 25;
  static constexpr int kDialogueZoneLayer = 26;

  /// The name of the layer of input player `inputPlayer` (0 gives prefix + "1").
  static std::string PlayerLayerName(int inputPlayer);
  /// Names the layers above; repeating it is harmless.
  static void Register();
};

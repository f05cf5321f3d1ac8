#pragma once

#include <string>

/// Tag texts that gameplay compares collided objects against; the scenes give objects the same texts.
struct Tags {
  static inline const std::string Pushable = "Pushable";
  static inline const std::string Projectile = "Projectile";
  static inline const std::string TurnAround = "TurnAround";
  /// A door that loads another scene when a character goes through it.
  static inline const std::string Door = "Door";
  /// Also the player's layer name and the player object's name.
  static inline const std::string Player = "Player";
};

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

  static constexpr int kPlayerLayer = 8;  // named by Tags::Player
  static constexpr int kFirstPerPlayerLayer = 9;
  static constexpr int kPerPlayerLayerCount = 4;
  static constexpr int kBallLayer = 13;
  static constexpr int kSolidLevelLayer = 14;
  static constexpr int kOneWayLayer = 15;
  static constexpr int kOutOfBoundsLayer = 17;

  /// The name of the layer of input player `inputPlayer` (0 gives prefix + "1").
  static std::string PlayerLayerName(int inputPlayer);
  /// Names the layers above; repeating it is harmless.
  static void Register();
};

#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

/// An orthographic camera: `orthographicSize` is half the visible height in world units, the width follows
/// the aspect of the picture. The first active one in the scene is the main camera.
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};

  void Awake() override;

  /// The main camera of the running scene, or null.
  static Camera* main();

  /// Width over height of the picture it draws into.
  float aspect() const;
  /// Pixels per world unit at the current picture height.
  float PixelsPerUnit() const;
  /// Screen pixel (top-left origin) of a world point, and back.
  Vector2 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
};

}  // namespace engine

#pragma once

#include "foundation/singleton.h"
#include "platform/camera.h"
#include "platform/math.h"
#include "platform/transform.h"

/// Frames the stage with the game camera: an orthographic size picked from the screen's aspect at start and
/// again on the first frame after the aspect changes (a resized window, another display mode), and
/// an optional vertical follow of one target that leaves a dead zone around the camera. Without a live target
/// (or with following off) the camera is held at the controller's start position.
class CameraController : public Singleton<CameraController> {
 public:
  bool followEnabled = false;
  /// Each frame the camera covers frame time x followSpeed of the way (at most all of it).
  float followSpeed = 0.0f;
  float deadZoneWidth = 0.0f;
  float deadZoneHeight = 0.0f;
  bool sizeByAspect = false;
  engine::Handle<engine::Camera> targetCamera;
  /// Recorded in Awake from this controller's own object.
  engine::Vector3 startPosition;
  float size4by3 = 0.0f;
  float size16by9 = 0.0f;
  float size16by10 = 0.0f;
  float sizeOther = 0.0f;
  engine::Vector3 offset;

  engine::Transform* Target() const { return target_.Get(); }
  void SetTarget(engine::Transform* target) { target_ = target; }

  void Awake() override;
  void Start() override;
  /// Runs in Update so that the camera shake, which works in LateUpdate, always lands on the framed position.
  void Update() override;

  void ApplyAspectSize();
  void UpdateFollow();
  void Follow(const engine::Transform& target);
  bool IsOutsideDeadZone(const engine::Transform& target, engine::Vector3 centre) const;
  static bool IsNear(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; }

 private:
  engine::Handle<engine::Transform> target_;
  /// The aspect the size was last chosen for.
  float appliedAspect_ = 0.0f;
};

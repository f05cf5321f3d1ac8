/*
 * Sizes an orthographic camera by its aspect ratio and moves it vertically after a target. Each
 * Update first sizes the camera again if its aspect has changed, then either follows the target or
 * puts the camera back at the start position. Following only happens while the target is outside a
 * dead zone centred on the camera.
 */
#include "foundation/camera_controller.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

void CameraController::Awake() {
  if (!ClaimInstance()) return;
  // Taken from this object's own transform; UpdateFollow later gives it to the target camera.
  startPosition = transform().position();
}

void CameraController::Start() { ApplyAspectSize(); }

void CameraController::Update() {
  // A resized window or a new display mode gets the framing of its aspect before the frame is drawn.
  if (sizeByAspect)
    if (const engine::Camera* camera = targetCamera.Get(); camera && camera->aspect() != appliedAspect_)
      ApplyAspectSize();
  UpdateFollow();
}

void CameraController::ApplyAspectSize() {
  if (!sizeByAspect) return;
  engine::Camera* camera = targetCamera.Get();
  if (!camera) {
    engine::Log::Warning("CameraController: no camera to size");
    return;
  }
  const float a = camera->aspect();
  // Remembered so that Update calls this again only when the aspect differs.
  appliedAspect_ = a;
  float size = sizeOther;
  // The order of the tests matters. 16:9 is about 1.78 and stops here; exactly 1.6 fails the next
  // test and reaches IsNear, which by then only sees values up to 1.6. An aspect of 1.5 falls
  // through to the last branch.
  if (a >= 1.7f) {
    size = size16by9;
    engine::Log::Info("Camera framing: 16:9 or wider");
  } else if (a > 1.6f) {
    size = sizeOther;
    engine::Log::Info("Camera framing: other aspect, between 16:10 and 16:9");
  } else if (IsNear(a, 1.6f, 0.05f)) {
    size = size16by10;
    engine::Log::Info("Camera framing: 16:10");
  } else if (a < 1.5f) {
    size = size4by3;
    engine::Log::Info("Camera framing: 4:3");
  } else {
    size = sizeOther;
    engine::Log::Info("Camera framing: other aspect, between 4:3 and 16:10");
  }
  camera->orthographicSize = size;
}

void CameraController::UpdateFollow() {
  engine::Camera* camera = targetCamera.Get();
  if (!camera) return;
  if (engine::Transform* target = target_.Get(); target && followEnabled) {
    Follow(*target);
  } else {
    // Written every frame without a followed target, so other moves of the camera do not last.
    camera->transform().SetPosition(startPosition);
  }
}

bool CameraController::IsOutsideDeadZone(const engine::Transform& target, engine::Vector3 c) const {
  const engine::Vector3 t = target.position();
  // The edges count as inside: a width of 4 around x = 0 covers -2 to 2. Leaving on either axis is
  // enough.
  const bool inside = c.x - deadZoneWidth / 2 <= t.x && t.x <= c.x + deadZoneWidth / 2 &&
                      c.y - deadZoneHeight / 2 <= t.y && t.y <= c.y + deadZoneHeight / 2;
  return !inside;
}

void CameraController::Follow(const engine::Transform& target) {
  engine::Camera* camera = targetCamera.Get();
  if (!camera) return;
  engine::Transform& cam = camera->transform();
  const engine::Vector3 c = cam.position();
  if (!IsOutsideDeadZone(target, c)) return;
  // Capped at 1 so a long frame cannot overshoot: at speed 5, a 0.02 second frame covers 0.1 of
  // the remaining distance.
  const float factor = std::min(engine::Time::deltaTime() * followSpeed, 1.0f);
  const engine::Vector3 p = engine::Lerp(c, target.position() + offset, factor);
  // Vertical only: the stage is framed sideways by the aspect size, so x goes back to the centre line.
  cam.SetPosition({0.0f, p.y, c.z});
}

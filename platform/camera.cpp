/*
 * Maps between world points and screen pixels by offsetting from the camera's position, scaling,
 * and flipping y about the picture's centre. The camera's rotation plays no part, and the picture
 * size is read from RenderSystem on each call.
 */
#include "platform/camera.h"

#include "platform/game_object.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace engine {

void Camera::Awake() { RenderSystem::Get(); }

Camera* Camera::main() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  return runtime->scene().Registry<Camera>().First([](const Camera& camera) { return camera.enabled(); });
}

float Camera::aspect() const { return RenderSystem::Get().aspect(); }

float Camera::PixelsPerUnit() const {
  // The floor keeps a zero or negative size from dividing by zero or mirroring the picture.
  const float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  return static_cast<float>(RenderSystem::Get().height()) / (2.0f * size);
}

// At 1920x1080 with size 5 and the camera at the origin, a unit is 108 pixels and (1, 1) lands on
// (1068, 432).
Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  const RenderSystem& render = RenderSystem::Get();
  const Vector3 c = transform().position();
  const float ppu = PixelsPerUnit();
  return {(world.x - c.x) * ppu + static_cast<float>(render.width()) * 0.5f,
          static_cast<float>(render.height()) * 0.5f - (world.y - c.y) * ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
  const RenderSystem& render = RenderSystem::Get();
  const Vector3 c = transform().position();
  const float ppu = PixelsPerUnit();
  return {(screen.x - static_cast<float>(render.width()) * 0.5f) / ppu + c.x,
          (static_cast<float>(render.height()) * 0.5f - screen.y) / ppu + c.y, 0.0f};
}

}  // namespace engine

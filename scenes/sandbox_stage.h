#pragma once

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/scene.h"

namespace scenes {

/// Keeps the camera on the sandbox's character: it eases toward the character's position every frame.
class SandboxCameraFollow : public engine::Component {
 public:
  engine::Handle<engine::Camera> targetCamera;
  /// Each frame the camera covers frame time x this share of the way.
  float followSpeed = 6.0f;

  void LateUpdate() override;
};

/// The sandbox stage: the piece library, the level generator (with its border ring and path markers),
/// the sandbox manager that spawns the character, and a camera that follows it.
void BuildSandboxStage(engine::Scene& scene);

}  // namespace scenes

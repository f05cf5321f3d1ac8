#pragma once

#include "platform/scene.h"

namespace scenes {

/// Puts the throwable items on the match stage: one on each platform and one beside the central mound. Each
/// comes back to its place when a round begins.
void AddMatchItems(engine::Scene& scene);

}  // namespace scenes

#pragma once

#include <string_view>

#include "platform/runtime.h"

namespace scenes {

inline constexpr std::string_view kMenuScene = "Menu";
inline constexpr std::string_view kMatchScene = "Match";
inline constexpr std::string_view kTargetScene = "Targets";
inline constexpr std::string_view kSandboxScene = "Sandbox";

/// Registers every scene of the game; the menu scene has build index 0.
void RegisterGameScenes(engine::SceneRegistry& registry);

void BuildMenuScene(engine::Scene& scene);
void BuildMatchScene(engine::Scene& scene);
void BuildTargetScene(engine::Scene& scene);
void BuildSandboxScene(engine::Scene& scene);

}  // namespace scenes

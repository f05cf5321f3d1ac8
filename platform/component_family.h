#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Animator;
class Camera;
class EventSystem;
class Renderer;
class UICanvas;

/// The component classes the engine itself looks up every frame. Each scene keeps a registry per family,
/// filled as components are attached, so those look-ups never walk the whole scene. A class belongs to the
/// family of the registered class it derives from.
enum class ComponentFamily : std::uint8_t { None, Animator, Renderer, UICanvas, Camera, EventSystem };
inline constexpr std::size_t kComponentFamilyCount = 5;

namespace detail {
/// The family of T, decided from T's bases when it is attached (T must be complete; the registered classes
/// need not be, as a class deriving from one has it complete anyway).
template <typename T>
constexpr ComponentFamily FamilyOf() {
  if constexpr (std::is_base_of_v<Animator, T>) {
    return ComponentFamily::Animator;
  } else if constexpr (std::is_base_of_v<Renderer, T>) {
    return ComponentFamily::Renderer;
  } else if constexpr (std::is_base_of_v<UICanvas, T>) {
    return ComponentFamily::UICanvas;
  } else if constexpr (std::is_base_of_v<Camera, T>) {
    return ComponentFamily::Camera;
  } else if constexpr (std::is_base_of_v<EventSystem, T>) {
    return ComponentFamily::EventSystem;
  } else {
    return ComponentFamily::None;
  }
}

/// True for the class a family is named after (the one its registry answers queries for).
template <typename T>
inline constexpr bool kIsFamilyRoot =
    std::is_same_v<T, Animator> || std::is_same_v<T, Renderer> || std::is_same_v<T, UICanvas> ||
    std::is_same_v<T, Camera> || std::is_same_v<T, EventSystem>;
}  // namespace detail

}  // namespace engine

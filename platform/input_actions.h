#pragma once

#include <array>
#include <string_view>

namespace engine {

/// The game's input actions, addressed by id. Axis actions carry a value in -1..1; button actions 0 or 1.
/// Either kind can be read as a button (positive direction) or a negative button.
enum class InputActionType { Axis, Button };

struct InputActionInfo {
  int id;
  std::string_view name;
  std::string_view category;
  InputActionType type;
};

namespace InputAction {
inline constexpr int MoveX = 0;
inline constexpr int MoveY = 1;
inline constexpr int Jump = 2;
inline constexpr int Block = 3;
inline constexpr int Menu = 4;
inline constexpr int Charge = 5;
inline constexpr int TargetUp = 6;
inline constexpr int TargetDown = 7;
inline constexpr int MenuX = 8;
inline constexpr int MenuY = 9;
inline constexpr int MenuClick = 10;
inline constexpr int MenuBack = 11;
}  // namespace InputAction

inline constexpr std::string_view kDefaultCategory = "Default";
inline constexpr std::string_view kMenuCategory = "Menu";

/// The action map. Ids equal the index, so a read by id is an array lookup.
inline constexpr std::array<InputActionInfo, 12> kInputActionMap{{
    {InputAction::MoveX, "MoveX", kDefaultCategory, InputActionType::Axis},
    {InputAction::MoveY, "MoveY", kDefaultCategory, InputActionType::Axis},
    {InputAction::Jump, "Jump", kDefaultCategory, InputActionType::Button},
    {InputAction::Block, "Block", kDefaultCategory, InputActionType::Button},
    {InputAction::Menu, "Menu", kDefaultCategory, InputActionType::Button},
    {InputAction::Charge, "Charge", kDefaultCategory, InputActionType::Button},
    {InputAction::TargetUp, "TargetUp", kDefaultCategory, InputActionType::Button},
    {InputAction::TargetDown, "TargetDown", kDefaultCategory, InputActionType::Button},
    {InputAction::MenuX, "MenuX", kMenuCategory, InputActionType::Axis},
    {InputAction::MenuY, "MenuY", kMenuCategory, InputActionType::Axis},
    {InputAction::MenuClick, "MenuClick", kMenuCategory, InputActionType::Button},
    {InputAction::MenuBack, "MenuBack", kMenuCategory, InputActionType::Button},
}};

inline constexpr int kInputActionCount = static_cast<int>(kInputActionMap.size());

constexpr bool IsValidInputAction(int id) { return id >= 0 && id < kInputActionCount; }

/// The action with this name, or null.
constexpr const InputActionInfo* FindInputAction(std::string_view name) {
  for (const auto& action : kInputActionMap)
    if (action.name == name) return &action;
  return nullptr;
}

}  // namespace engine

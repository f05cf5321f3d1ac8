#pragma once

#include <cstdint>
#include <string>

/// The pages of the menus, by id. Title and Transient (9 and 11) are opened without being recorded in the
/// navigator's page history, so coming back from a match never lands on them: the title page is only the
/// way in, and a transient page (a message or confirmation) is only a step between two others.
enum class MenuId : std::int32_t {
  MainMenu = 0,
  Lobby = 1,
  MatchOptions = 2,
  Title = 9,
  Transient = 11,
  Settings = 14,
  /// Confirms display settings that were applied but not yet stored.
  DisplayConfirm = 15,
};

/// The enumerator's name, or the number for an id without one.
std::string MenuIdName(MenuId id);
/// Title and Transient.
bool IsUnrecordedMenu(MenuId id);

#pragma once

#include <string>

#include "frontend/menu_item.h"

/// Ends the program.
class QuitButton : public MenuItem {
 public:
  void OnClick() override;
};

/// Opens its web address in the system's browser; only absolute http and https addresses are opened.
class OpenUrlButton : public MenuItem {
 public:
  std::string url;
  void OnClick() override;
};

/// Toggles the match's pause on behalf of nobody in particular, so that only this entry ends a pause it
/// made.
class PauseButton : public MenuItem {
 public:
  void OnClick() override;
};

#pragma once

#include <vector>

#include "foundation/singleton.h"
#include "frontend/menu_id.h"
#include "frontend/menu_screen.h"
#include "platform/coroutine.h"
#include "platform/math.h"

/// Shows one page of the menu scene at a time, by id. Remembers every recorded page opened during the run,
/// so that coming back from a match reopens the last one; opens the screen transition when the scene starts;
/// hides and parks the cursor when a controller is used and shows it again when the mouse moves or clicks.
class MenuNavigator : public Singleton<MenuNavigator> {
 public:
  /// Where the hidden cursor waits, in pixels from the top-left corner.
  static constexpr int kParkX = 10;
  static constexpr int kParkY = 10;

  /// Set in the scene: the page opened at start while the history is empty.
  MenuId currentMenu = MenuId::Title;
  std::vector<engine::Handle<MenuScreen>> menus;
  engine::Vector2 lastMousePosition;

  /// The pages recorded in this run, oldest first; it lives across scene loads.
  static const std::vector<MenuId>& History() { return history_; }
  static void ClearHistoryForTests() { history_.clear(); }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  /// Shows the page with this id and hides every other one. An id that no page has is logged, and leaves
  /// every page hidden.
  void OpenMenu(MenuId id);
  /// Moves the system pointer (screen pixels, top-left origin); false when it could not.
  bool SetCursorPos(int x, int y);

 private:
  engine::Coroutine StartRoutine();

  static inline std::vector<MenuId> history_;
};

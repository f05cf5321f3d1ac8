#pragma once

#include <memory>
#include <string>

#include "frontend/controller_icon.h"
#include "frontend/menu_item.h"
#include "frontend/menu_screen.h"
#include "match/match_settings.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/input_player.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/transform.h"

/// The lobby and team select: three columns (team 1, unassigned, team 2) with one controller picture per
/// joined player in the column of its side. "MenuX" moves a player one column; a team takes two players at
/// most. Once both teams have a player the lobby is ready, and "MenuClick" of any joined player hands the
/// lobby's own slot list to the match settings and clicks the confirm item. A page of the menus, but one
/// that starts no music and selects no entry of its own.
class LobbyScreen : public MenuScreen {
 public:
  /// The trigger of the refusal animation on the unassigned column's children.
  static constexpr const char* kDeniedTrigger = "denied";
  /// Children each column must have: one per input player id.
  static constexpr int kColumnChildren = 4;

  /// The lobby accepts a confirmation.
  bool isReady = false;
  /// Shown while the lobby is not ready.
  engine::Handle<engine::GameObject> waitingHint;
  engine::Color emptySlotColor{0.3f, 0.3f, 0.3f, 0.6f};
  // Under "Controller Grids": child i of each column stands for input player i.
  engine::Handle<engine::Transform> team1Grid;
  engine::Handle<engine::Transform> unassignedGrid;
  engine::Handle<engine::Transform> team2Grid;
  // Under "Controller Images".
  ControllerIcon::Picture gamepadSprite = ControllerIcon::Picture::Gamepad;
  ControllerIcon::Picture keyboardSprite = ControllerIcon::Picture::Keyboard;
  // Under "Buttons": what a confirmation clicks.
  engine::Handle<MenuItem> confirmItem;
  /// Most slots created when the lobby opens, and the end of the placeholder range.
  int maxPlayers = 4;
  /// One entry per present player, in the order of arrival. Handed to the match settings on confirmation
  /// as this very list, so that both share it.
  std::shared_ptr<PlayerSlotList> slots = std::make_shared<PlayerSlotList>();
  // Under "Ready Message".
  engine::Handle<engine::GameObject> readyMessage;
  engine::Color team2Color = engine::Color::White();
  engine::Color team1Color = engine::Color::White();
  engine::Color unassignedColor = engine::Color::White();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPlayerJoined(const engine::InputPlayer& player);
  void OnPlayerLeft(const engine::InputPlayer& player);
  void RefreshImages();
  void SetControllerImage(engine::Transform* column, int childIndex, bool visible, engine::Color tint, bool keyboard);
  bool UsesKeyboard(const PlayerSlot& slot) const;
  void UpdateReadyState();
  void SetReady(bool ready);
  bool IsTeamFull(int team) const;
  void PlayDeniedAnimation(const PlayerSlot& slot, const std::string& trigger);

 private:
  void ShowReadyObjects();
  void ReportLayoutFault(const std::string& line);

  engine::Connection joined_;
  engine::Connection left_;
  bool layoutFaultReported_ = false;
};

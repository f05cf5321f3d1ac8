/*
 * Builds the team selection page: three columns of player cells (team 1, unassigned, team 2),
 * hints beneath them, and a confirm entry that lies out of view. The LobbyScreen component
 * receives pointers to the columns, the two messages and the confirm item, along with the colours.
 * A column is addressed by child index, one child per input player, so nothing else may be added
 * under it. Only the unassigned cells carry an animator, for the flash that answers a refused
 * choice.
 */
#include <memory>
#include <string>

#include "frontend/controller_icon.h"
#include "frontend/lobby_screen.h"
#include "platform/animator.h"
#include "platform/ui_selectable.h"
#include "scenes/match_art.h"
#include "scenes/menu_pages.h"

namespace scenes {
namespace {

constexpr float kColumnX = 520.0f;
// Centre of the first cell; with the step below, the four cells sit at 170, 40, -90 and -220.
// Cells 120 high at a step of 130 leave 10 between them.
constexpr float kCellTop = 170.0f;
constexpr float kCellStep = 130.0f;
constexpr engine::Vector2 kCellSize{190.0f, 120.0f};
constexpr engine::Color kUnassigned{0.80f, 0.82f, 0.86f, 1.0f};
constexpr engine::Color kEmptySlot{0.30f, 0.32f, 0.38f, 0.55f};
constexpr engine::Color kDenied{0.95f, 0.25f, 0.25f, 1.0f};
constexpr float kDeniedSeconds = 0.35f;

/// A short red flash of a refused player's picture, back to the unassigned tint.
std::shared_ptr<engine::AnimatorController> DeniedFlash() {
  auto flash = std::make_shared<engine::AnimationClip>();
  flash->name = "Denied";
  flash->length = kDeniedSeconds;
  // Start and end value for each channel: red goes from 0.95 to 0.80, green from 0.25 to 0.82.
  // Alpha has no curve and is left as it is.
  const std::pair<engine::AnimatedProperty, std::pair<float, float>> channels[] = {
      {engine::AnimatedProperty::ColorR, {kDenied.r, kUnassigned.r}},
      {engine::AnimatedProperty::ColorG, {kDenied.g, kUnassigned.g}},
      {engine::AnimatedProperty::ColorB, {kDenied.b, kUnassigned.b}},
  };
  for (const auto& [property, values] : channels)
    flash->curves.push_back({"", property, {{0.0f, values.first}, {kDeniedSeconds, values.second}}, false});
  // An empty clip changes nothing, so the flash itself has to end on the unassigned tint; no later
  // state would restore it.
  auto idle = std::make_shared<engine::AnimationClip>();
  idle->name = "Idle";
  auto controller = std::make_shared<engine::AnimatorController>();
  const int denied = controller->AddParameter(LobbyScreen::kDeniedTrigger, engine::AnimatorParameterType::Trigger);
  const int idleState = controller->AddState("Idle", idle);
  const int flashState = controller->AddState("Denied", flash);
  controller->SetDefaultState(idleState);
  controller->AddTransition({engine::AnimatorTransition::kAnyState, flashState,
                             {{denied, engine::AnimatorConditionMode::If, 0.0f}}, false, 1.0f});
  // Unconditional, after one full play of the flash.
  controller->AddTransition({flashState, idleState, {}, true, 1.0f});
  return controller;
}

// The anchors keep their defaults; only the offset and the size are set.
engine::GameObject& AddBox(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                           engine::Vector2 size) {
  engine::GameObject& object = parent.CreateChild(name);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return object;
}

engine::UIText& AddLine(engine::GameObject& parent, const std::string& name, const std::string& text,
                        engine::Vector2 position, float size, engine::Color color) {
  // The box height follows the font: a size of 30 gets 48 units.
  engine::GameObject& object = AddBox(parent, name, position, {1700.0f, size * 1.6f});
  auto& line = object.AddComponent<engine::UIText>();
  line.text = text;
  line.fontSize = size;
  line.color = color;
  return line;
}

/// A column of four cells, child i for input player i, under its heading.
engine::Transform& AddColumn(engine::GameObject& page, const char* name, const char* heading, float x,
                             engine::Color headingColor, bool withFlash) {
  // The heading is a child of the page and not of the column, which keeps child i of the column
  // equal to player i.
  AddLine(page, std::string(name) + "Heading", heading, {x, kCellTop + 110.0f}, 44.0f, headingColor);
  // A column without size serves as the origin of its cells, so only x is set here and the cells
  // bring their own y.
  engine::GameObject& column = AddBox(page, name, {x, 0.0f}, {0.0f, 0.0f});
  for (int id = 0; id < LobbyScreen::kColumnChildren; ++id) {
    engine::GameObject& cell =
        AddBox(column, "Player" + std::to_string(id + 1), {0.0f, kCellTop - kCellStep * static_cast<float>(id)}, kCellSize);
    auto& icon = cell.AddComponent<ControllerIcon>();
    icon.caption = "P" + std::to_string(id + 1);
    // No player has been placed when the page is built, so the icons start switched off.
    icon.SetEnabled(false);
    if (withFlash) {
      auto& animator = cell.AddComponent<engine::Animator>();
      // Each cell gets its own controller. The flash ends on kUnassigned, so it suits only the
      // column that uses that tint.
      animator.controller = DeniedFlash();
      animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    }
  }
  return column.transform();
}

}  // namespace

void BuildLobbyPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<LobbyScreen>(navigator, MenuId::Lobby, "Teams");
  // Holds because AddPage was just called with LobbyScreen as the screen type; the two must be
  // changed together.
  auto& lobby = static_cast<LobbyScreen&>(*page.screen);
  engine::GameObject& root = *page.root;
  // The team colours are set before the columns are built, since their headings read them back
  // from the lobby.
  lobby.team1Color = match_art::TeamColor(1);
  lobby.team2Color = match_art::TeamColor(2);
  lobby.unassignedColor = kUnassigned;
  lobby.emptySlotColor = kEmptySlot;
  lobby.team1Grid = &AddColumn(root, "Team1", "Orange", -kColumnX, lobby.team1Color, false);
  lobby.unassignedGrid = &AddColumn(root, "Unassigned", "No team", 0.0f, kUnassigned, true);
  lobby.team2Grid = &AddColumn(root, "Team2", "Blue", kColumnX, lobby.team2Color, false);

  const engine::Color note = menu_art::kNote;
  AddLine(root, "Controls", "Left / right: pick a side, two players a team at most", {0.0f, -370.0f}, 34.0f, note);
  AddLine(root, "Joining", "Plug in a gamepad to join; the keyboard plays too", {0.0f, -420.0f}, 30.0f, note);
  engine::UIText& waiting =
      AddLine(root, "WaitingHint", "Both teams need a player", {0.0f, -310.0f}, 40.0f, menu_art::kHeading);
  // This hint and the ready message share one position, so they are meant to be active in turn.
  // The page starts with the hint on and the message off.
  lobby.waitingHint = &waiting.gameObject();
  engine::UIText& ready =
      AddLine(root, "ReadyMessage", "Ready! Press A or Enter to go on", {0.0f, -310.0f}, 44.0f, menu_art::kEntrySelected);
  ready.bold = true;
  lobby.readyMessage = &ready.gameObject();
  ready.gameObject().SetActive(false);

  // The players confirm with their own presses; the entry only opens the next page, so it takes no pointer
  // or selection of its own (a click there would skip the teams).
  engine::GameObject& confirmGroup = AddGroup(page, "Confirm", {0.0f, -5000.0f});
  HoldButtonItem& confirm = AddEntryTo<HoldButtonItem>(confirmGroup, "Continue");
  confirm.targetMenu = MenuId::MatchOptions;
  // Pointer and selection are shut off on the button only; the lobby still reaches the item
  // through confirmItem.
  confirm.gameObject().GetComponent<engine::Button>()->interactable = false;
  lobby.confirmItem = &confirm;

  AddBackEntry(page, MenuId::MainMenu);
}

}  // namespace scenes

#pragma once

// Building the menu scene's pages. Each page is built by its own function in its own file
// (menu_<page>_page.cpp), called once by the menu scene with the navigator's object:
//
//   void BuildLobbyPage(engine::GameObject& navigator) {
//     MenuPage page = AddPage<MenuScreen>(navigator, MenuId::Lobby, "Lobby");
//     AddOpenPageEntry(page, "Match options", MenuId::MatchOptions);   // one entry, one line
//     AddBackEntry(page, MenuId::MainMenu);                            // "MenuBack" leaves the page
//   }
//
// - AddPage makes the page object (hidden until the navigator opens it) with a screen component of the
//   given type, a heading, an entry column and a footer; both are groups of the page, so their entries
//   slide in one after another.
// - AddEntry<T> adds a MenuItem of type T to the column, below the entries before it: a button with its
//   look (tinted by its state) and its label. It returns the item for its own fields. AddEntryTo puts it
//   into another group (the footer, or a group of your own made with AddGroup).
// - AddOpenPageEntry opens a page by id; AddBackEntry is the back entry that also answers "MenuBack".
// - AddNote puts a line of plain text on the page.
// Every page must be left by "MenuBack" to the page it came from: give it a back entry.

#include <string_view>

#include "frontend/hold_button_item.h"
#include "frontend/menu_id.h"
#include "frontend/menu_item.h"
#include "frontend/menu_screen.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui_canvas.h"
#include "platform/ui_text.h"

namespace engine {
class Scene;
}

namespace scenes {

/// The look of the menus.
namespace menu_art {
inline constexpr engine::Color kEntryNormal{0.165f, 0.184f, 0.235f, 1.0f};
inline constexpr engine::Color kEntryHovered{0.235f, 0.259f, 0.322f, 1.0f};
inline constexpr engine::Color kEntrySelected{0.949f, 0.557f, 0.129f, 1.0f};
inline constexpr engine::Color kEntryPressed{1.0f, 0.741f, 0.420f, 1.0f};
inline constexpr engine::Color kEntryDisabled{0.12f, 0.13f, 0.16f, 0.6f};
inline constexpr engine::Color kHeading{0.945f, 0.945f, 0.925f, 1.0f};
inline constexpr engine::Color kNote{0.62f, 0.66f, 0.74f, 1.0f};
inline constexpr engine::Vector2 kEntrySize{560.0f, 84.0f};
inline constexpr float kEntrySpacing = 104.0f;
/// The column's first entry, from the centre of the screen (canvas units, y up).
inline constexpr engine::Vector2 kColumnTop{0.0f, 120.0f};
inline constexpr engine::Vector2 kFooterEntrySize{280.0f, 72.0f};
inline constexpr float kEntryFontSize = 40.0f;
inline constexpr float kHeadingFontSize = 96.0f;
inline constexpr float kNoteFontSize = 34.0f;
}  // namespace menu_art

struct MenuPage {
  engine::GameObject* root = nullptr;
  MenuScreen* screen = nullptr;
  /// The entry column, the page's first group.
  engine::GameObject* column = nullptr;
  /// Bottom left: the back entry's group.
  engine::GameObject* footer = nullptr;
};

/// The page's object with a screen of type `Screen` (MenuScreen or one of its kinds).
template <typename Screen>
MenuPage AddPage(engine::GameObject& navigator, MenuId id, std::string_view heading);

/// A group of the page's entries of its own, laid out as a column from `top` (entries of `entrySize`).
engine::GameObject& AddGroup(MenuPage& page, std::string_view name, engine::Vector2 top);

/// The entry object with its button, look and label, placed below the group's entries before it.
engine::GameObject& AddEntryObject(engine::GameObject& group, std::string_view label, engine::Vector2 size);

template <typename Item>
Item& AddEntryTo(engine::GameObject& group, std::string_view label, engine::Vector2 size = menu_art::kEntrySize) {
  return AddEntryObject(group, label, size).AddComponent<Item>();
}
template <typename Item>
Item& AddEntry(MenuPage& page, std::string_view label) {
  return AddEntryTo<Item>(*page.column, label);
}

HoldButtonItem& AddOpenPageEntry(MenuPage& page, std::string_view label, MenuId target);
HoldButtonItem& AddBackEntry(MenuPage& page, MenuId target);
engine::UIText& AddNote(MenuPage& page, std::string_view text, engine::Vector2 position);

namespace detail {
MenuPage FinishPage(engine::GameObject& root, MenuScreen& screen, MenuId id, std::string_view heading);
}

template <typename Screen>
MenuPage AddPage(engine::GameObject& navigator, MenuId id, std::string_view heading) {
  engine::GameObject& root = navigator.CreateChild(std::string(MenuIdName(id)) + "Page");
  root.AddComponent<engine::RectTransform>().StretchToParent();
  Screen& screen = root.AddComponent<Screen>();
  return detail::FinishPage(root, screen, id, heading);
}

// The pages, each in its own file.
void BuildTitlePage(engine::GameObject& navigator);
void BuildMainMenuPage(engine::GameObject& navigator);
void BuildLobbyPage(engine::GameObject& navigator);
void BuildMatchOptionsPage(engine::GameObject& navigator);
void BuildSettingsPage(engine::GameObject& navigator);

/// The menu scene's interface: canvas, event system and input module, the navigator with every page, the
/// screen transition (closed at start; the navigator opens it).
void AddMenuInterface(engine::Scene& scene);

}  // namespace scenes

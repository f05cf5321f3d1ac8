/*
 * Fills the main menu page with entries that open other pages, a web link, the sandbox scene and
 * quitting. Entries stack downward in the order they are added, so the order of the calls is the
 * order on screen.
 */
#include "frontend/menu_action_items.h"
#include "platform/runtime.h"
#include "scenes/menu_pages.h"
#include "scenes/scene_catalog.h"

namespace scenes {
namespace {

/// Opens the sandbox: one character in generated levels.
class OpenSandboxButton : public MenuItem {
 public:
  void OnClick() override {
    // Does nothing when no runtime is current.
    if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->LoadScene(kSandboxScene);
  }
};

}  // namespace

/// Where the link entry leads.
constexpr const char* kWebsite = "https://goalbound.example.org/";

void BuildMainMenuPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::MainMenu, "GOALBOUND");
  AddOpenPageEntry(page, "Play", MenuId::Lobby);
  AddOpenPageEntry(page, "Settings", MenuId::Settings);
  AddEntry<OpenUrlButton>(page, "Website").url = kWebsite;
  AddEntry<OpenSandboxButton>(page, "Sandbox");
  AddEntry<QuitButton>(page, "Quit");
  AddBackEntry(page, MenuId::Title);
}

}  // namespace scenes

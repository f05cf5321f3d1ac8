/*
 * Shared building blocks of the menu pages. FinishPage gives a new page its music, heading, entry
 * column and footer and leaves it inactive; the other functions then add groups, entries, a back
 * button and notes through the MenuPage handle. A group is an origin without size that is also
 * registered with the screen, and an entry finds its place from the number of children already in
 * its group.
 */
#include "scenes/menu_pages.h"

#include <string>

#include "foundation/sound_synth.h"
#include "platform/ui_image.h"
#include "platform/ui_selectable.h"

namespace scenes {
namespace {

constexpr float kEntryGap = 20.0f;

// Fills the parent completely; a caller that wants a fixed box changes the rectangle afterwards,
// as AddNote does. Both views are copied into strings, so they need not outlive the call.
engine::UIText& AddText(engine::GameObject& parent, std::string_view name, std::string_view text, float fontSize,
                        engine::Color color) {
  engine::GameObject& object = parent.CreateChild(std::string(name));
  object.AddComponent<engine::RectTransform>().StretchToParent();
  auto& label = object.AddComponent<engine::UIText>();
  label.text = std::string(text);
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

}  // namespace

namespace detail {

MenuPage FinishPage(engine::GameObject& root, MenuScreen& screen, MenuId id, std::string_view heading) {
  MenuPage page;
  page.root = &root;
  page.screen = &screen;
  screen.menuId = id;
  const GameSounds& sounds = SoundSynth::Sounds();
  // Every page gets the same loop and intro by default; a page that wants silence has to overwrite
  // both after this.
  screen.music = SoundClip(sounds.musicLoop, 1.0f, 1.0f, true);
  screen.intro = SoundClip(sounds.musicIntro, 1.0f, 1.0f, false);

  engine::GameObject& headingObject = root.CreateChild("Heading");
  auto& headingRect = headingObject.AddComponent<engine::RectTransform>();
  headingRect.anchorMin = {0.0f, 1.0f};
  headingRect.anchorMax = {1.0f, 1.0f};
  headingRect.pivot = {0.5f, 1.0f};
  // The pivot is at the top edge, so the heading begins 90 units below the page's top and ends at
  // 250.
  headingRect.anchoredPosition = {0.0f, -90.0f};
  headingRect.sizeDelta = {0.0f, 160.0f};
  auto& headingText = headingObject.AddComponent<engine::UIText>();
  headingText.text = std::string(heading);
  headingText.fontSize = menu_art::kHeadingFontSize;
  headingText.bold = true;
  headingText.color = menu_art::kHeading;

  // AddGroup reads both `root` and `screen` from the page, so they have to be set before this
  // call. It also makes the entries the screen's first group, ahead of the footer.
  page.column = &AddGroup(page, "Entries", menu_art::kColumnTop);
  engine::GameObject& footer = root.CreateChild("Footer");
  auto& footerRect = footer.AddComponent<engine::RectTransform>();
  footerRect.anchorMin = footerRect.anchorMax = {0.0f, 0.0f};
  // Entries are centred on their group's origin. Half an entry plus 60 in each direction therefore
  // leaves a margin of 60 to the page's left and bottom edges.
  footerRect.anchoredPosition = {menu_art::kFooterEntrySize.x * 0.5f + 60.0f,
                                 menu_art::kFooterEntrySize.y * 0.5f + 60.0f};
  footerRect.sizeDelta = {0.0f, 0.0f};
  screen.groups.emplace_back(&footerRect);
  page.footer = &footer;
  // Hidden until the navigator opens it.
  root.SetActive(false);
  return page;
}

}  // namespace detail

// Despite its name, `top` is where the first entry has its centre, since entry 0 gets no offset.
engine::GameObject& AddGroup(MenuPage& page, std::string_view name, engine::Vector2 top) {
  engine::GameObject& group = page.root->CreateChild(std::string(name));
  auto& rect = group.AddComponent<engine::RectTransform>();
  rect.anchoredPosition = top;
  rect.sizeDelta = {0.0f, 0.0f};
  page.screen->groups.emplace_back(&rect);
  return group;
}

engine::GameObject& AddEntryObject(engine::GameObject& group, std::string_view label, engine::Vector2 size) {
  // Read before the child is created, so the first entry counts as 0.
  const int index = group.transform().childCount();
  engine::GameObject& entry = group.CreateChild(std::string(label));
  auto& rect = entry.AddComponent<engine::RectTransform>();
  rect.sizeDelta = size;
  // Entries 80 high would step by 100, putting the third at -200. The step comes from this entry's
  // own height, so the entries of one group should share a size, and any other child added to the
  // group would use up a place.
  rect.anchoredPosition = {0.0f, -static_cast<float>(index) * (size.y + kEntryGap)};
  auto& look = entry.AddComponent<engine::UIImage>();
  look.color = engine::Color::White();
  auto& button = entry.AddComponent<engine::Button>();
  button.targetGraphic = &look;
  button.normalColor = menu_art::kEntryNormal;
  button.highlightedColor = menu_art::kEntryHovered;
  button.selectedColor = menu_art::kEntrySelected;
  button.pressedColor = menu_art::kEntryPressed;
  button.disabledColor = menu_art::kEntryDisabled;
  // Sets the normal tint at once over the white base colour, so the entry looks right before its
  // button first changes state.
  look.tint = menu_art::kEntryNormal;
  AddText(entry, "Label", label, menu_art::kEntryFontSize, menu_art::kHeading);
  return entry;
}

HoldButtonItem& AddOpenPageEntry(MenuPage& page, std::string_view label, MenuId target) {
  auto& item = AddEntry<HoldButtonItem>(page, label);
  item.targetMenu = target;
  return item;
}

// Goes into the footer instead of the column, so it can be added at any point without shifting the
// other entries.
HoldButtonItem& AddBackEntry(MenuPage& page, MenuId target) {
  auto& item = AddEntryTo<HoldButtonItem>(*page.footer, "Back", menu_art::kFooterEntrySize);
  item.targetMenu = target;
  item.isBack = true;
  return item;
}

engine::UIText& AddNote(MenuPage& page, std::string_view text, engine::Vector2 position) {
  engine::UIText& note = AddText(*page.root, "Note", text, menu_art::kNoteFontSize, menu_art::kNote);
  auto* rect = note.GetComponent<engine::RectTransform>();
  // Undoes the stretching from AddText: with both anchors on the centre, the size below is the
  // real size and `position` counts from the page's middle.
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  rect->sizeDelta = {1600.0f, 60.0f};
  rect->anchoredPosition = position;
  return note;
}

}  // namespace scenes

/*
 * Builds the settings page and the page that asks whether to keep new display settings. A volume
 * row steps its own segment bar. A display row is split in two: an item on the entry, beside the
 * button, and an option on the value object that writes to a text. The apply entry is created
 * after the three display items because it holds pointers to them.
 */
#include <string>

#include "foundation/audio_manager.h"
#include "frontend/display_setting_items.h"
#include "frontend/display_settings_item.h"
#include "frontend/resolution_option.h"
#include "frontend/segment_bar.h"
#include "frontend/settings_menu.h"
#include "frontend/v_sync_option.h"
#include "frontend/volume_option.h"
#include "frontend/window_mode_option.h"
#include "platform/ui_image.h"
#include "platform/ui_selectable.h"
#include "scenes/menu_pages.h"

namespace scenes {
namespace {

constexpr engine::Vector2 kRowSize{1100.0f, 76.0f};
constexpr float kRowPadding = 32.0f;
// One segment per volume step, so the bar follows the audio manager's range.
constexpr int kVolumeSegments = AudioManager::kMaxVolumeStep;
// Light on dark: readable both on a plain row and on the selected row's highlight.
constexpr engine::Color kSegmentLit = menu_art::kHeading;
constexpr engine::Color kSegmentUnlit{0.0f, 0.0f, 0.0f, 0.35f};
/// The rows' column starts higher than the menus' usual one: the page has more entries than most.
constexpr engine::Vector2 kRowsTop{0.0f, 215.0f};

// References only: both objects belong to the page's hierarchy.
struct Row {
  engine::GameObject& entry;
  /// The right half of the row, where its value shows.
  engine::GameObject& value;
};

/// A row: its name on the left, its value on the right, and a button that leaves "MenuX" to the row's own
/// stepping.
Row AddRow(engine::GameObject& rows, std::string_view name) {
  engine::GameObject& entry = AddEntryObject(rows, name, kRowSize);
  entry.GetComponent<engine::Button>()->navigation.mode = engine::Navigation::Mode::Vertical;
  // The label made by AddEntryObject is found by its child name; if there is none, the row is
  // still built.
  if (engine::Transform* label = entry.transform().Find("Label")) {
    label->gameObject().GetComponent<engine::UIText>()->alignment = engine::UIText::Align::Left;
    auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
    rect->anchoredPosition = {kRowPadding, 0.0f};
    rect->sizeDelta = {-2.0f * kRowPadding, 0.0f};
  }
  engine::GameObject& value = entry.CreateChild("Value");
  auto& rect = value.AddComponent<engine::RectTransform>();
  // The anchors give the value the right half, 550 of the row's 1100 units. Taking 32 off the
  // width and moving the centre 16 to the left keeps the left edge at the row's middle and leaves
  // 32 units free at the right end.
  rect.anchorMin = {0.5f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.anchoredPosition = {-kRowPadding * 0.5f, 0.0f};
  rect.sizeDelta = {-kRowPadding, 0.0f};
  return {entry, value};
}

// Puts the text and the option on the same object and links them; the caller still has to hand the
// returned option to the row's item.
template <typename Option>
Option& AddValueText(engine::GameObject& value) {
  auto& text = value.AddComponent<engine::UIText>();
  text.alignment = engine::UIText::Align::Right;
  text.fontSize = menu_art::kEntryFontSize;
  text.color = menu_art::kHeading;
  auto& option = value.AddComponent<Option>();
  option.label = &text;
  return option;
}

void AddVolumeRow(engine::GameObject& rows, std::string_view name, const std::string& settingsKey) {
  const Row row = AddRow(rows, name);
  engine::GameObject& value = row.value;
  auto& bar = value.AddComponent<SegmentBar>();
  bar.onSprite = kSegmentLit;
  bar.offSprite = kSegmentUnlit;
  constexpr float kGap = 0.15f;
  for (int i = 0; i < kVolumeSegments; ++i) {
    engine::GameObject& segment = value.CreateChild("Segment" + std::to_string(i + 1));
    auto& rect = segment.AddComponent<engine::RectTransform>();
    // Each segment fills the middle 70% of its slot: with n segments the first runs from 0.15/n to
    // 0.85/n and the next starts at 1.15/n, a gap of 0.3/n.
    rect.anchorMin = {(static_cast<float>(i) + kGap) / kVolumeSegments, 0.22f};
    rect.anchorMax = {(static_cast<float>(i) + 1.0f - kGap) / kVolumeSegments, 0.78f};
    // With no extra size the anchors alone set the segment's extent.
    rect.sizeDelta = {0.0f, 0.0f};
    segment.AddComponent<engine::UIImage>().raycastTarget = false;
  }
  // The option goes on the entry, which has the button, and reaches the bar on the value object
  // through a pointer.
  auto& option = row.entry.AddComponent<VolumeOption>();
  option.settingsKey = settingsKey;
  option.segmentBar = &bar;
}

// Only "Keep" carries a DisplaySettingsItem; the other two entries both lead to the settings page.
void BuildDisplayConfirmPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::DisplayConfirm, "Keep these display settings?");
  AddNote(page, "Going back returns to the display settings you had before", {0.0f, 260.0f});
  AddEntry<DisplaySettingsItem>(page, "Keep");
  AddOpenPageEntry(page, "Revert", MenuId::Settings);
  AddBackEntry(page, MenuId::Settings);
}

}  // namespace

void BuildSettingsPage(engine::GameObject& navigator) {
  MenuPage page = AddPage<MenuScreen>(navigator, MenuId::Settings, "Settings");
  engine::GameObject& rows = *page.column;
  rows.GetComponent<engine::RectTransform>()->anchoredPosition = kRowsTop;
  AddVolumeRow(rows, "Music volume", AudioManager::kMusicVolumeKey);
  AddVolumeRow(rows, "Effects volume", AudioManager::kEffectsVolumeKey);

  const Row resolutionRow = AddRow(rows, "Resolution");
  auto& resolution = resolutionRow.entry.AddComponent<ResolutionItem>();
  resolution.resolutionOption = &AddValueText<ResolutionOption>(resolutionRow.value);
  const Row modeRow = AddRow(rows, "Window mode");
  auto& mode = modeRow.entry.AddComponent<WindowModeItem>();
  mode.windowModeOption = &AddValueText<WindowModeOption>(modeRow.value);
  const Row vsyncRow = AddRow(rows, "Vertical sync");
  auto& vsync = vsyncRow.entry.AddComponent<VSyncItem>();
  vsync.vSyncOption = &AddValueText<VSyncOption>(vsyncRow.value);

  // Added to the same column and at the same size as the rows, so it lines up below them.
  auto& apply = AddEntryTo<SettingsMenu>(rows, "Apply display settings", kRowSize);
  apply.resolutionItem = &resolution;
  apply.windowModeItem = &mode;
  apply.vSyncItem = &vsync;
  AddBackEntry(page, MenuId::MainMenu);

  // The confirm page is built from here, so the menu scene needs no separate call for it.
  BuildDisplayConfirmPage(navigator);
}

}  // namespace scenes

/*
 * Builds the event display in code: one canvas whose root carries the GameEventsListenerUI, with
 * icons, texts and the drop button as children. The listener is created first, and then receives
 * pointers to the icons and the two value texts as they are made. Those pointers refer to children
 * of the same root, so they belong together and go together. The fixed captions and the button are
 * not handed to it.
 */
#include "scenes/event_display.h"

#include <string>

#include "match/drop_button.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_input_module.h"
#include "platform/ui_selectable.h"
#include "platform/ui_text.h"
#include "scenes/match_art.h"

namespace scenes {
namespace {

constexpr int kCanvasOrder = 100;
constexpr float kIconSize = 44.0f;
constexpr float kIconGap = 14.0f;
constexpr float kMargin = 40.0f;
constexpr float kFontSize = 40.0f;

// Both anchors and the pivot share one point, so the size is the rectangle's real size and the
// position is the offset of its own matching corner from the parent's corner.
engine::RectTransform& AddRect(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 position,
                               engine::Vector2 size) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.pivot = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

engine::UIText& AddLabel(engine::GameObject& parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                         engine::Vector2 size, engine::UIText::Align align, std::string text) {
  engine::GameObject& object = parent.CreateChild(name);
  AddRect(object, anchor, position, size);
  auto& label = object.AddComponent<engine::UIText>();
  label.text = std::move(text);
  label.fontSize = kFontSize;
  label.bold = true;
  label.color = match_art::kText;
  label.alignment = align;
  return label;
}

// The drop button takes clicks only through the pointer module: an event system without one sees no mouse.
void EnsurePointerEvents(engine::Scene& scene) {
  auto* events = scene.FindObjectOfType<engine::EventSystem>(true);
  if (!events) events = &scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
  // Checked apart from the event system itself, so that one already in the scene without a module
  // gets it too, and a second call adds nothing.
  if (!events->gameObject().GetComponent<engine::UIInputModule>())
    events->gameObject().AddComponent<engine::UIInputModule>();
}

}  // namespace

GameEventsListenerUI& AddEventDisplay(engine::Scene& scene, int hitIconCount) {
  EnsurePointerEvents(scene);
  engine::GameObject& root = scene.CreateGameObject("EventDisplay");
  auto& canvas = root.AddComponent<engine::UICanvas>();
  canvas.referenceResolution = match_art::kUiReferenceResolution;
  canvas.sortingOrder = kCanvasOrder;
  auto& display = root.AddComponent<GameEventsListenerUI>();

  const engine::Vector2 topLeft{0.0f, 1.0f};
  for (int i = 0; i < hitIconCount; ++i) {
    engine::GameObject& icon = root.CreateChild("HitIcon");
    // Icons step by 44 + 14 = 58, so their left edges lie at 40, 98, 156 and so on. The y offset
    // is negative because it runs down from the top edge. A count of zero makes no icons.
    AddRect(icon, topLeft, {kMargin + static_cast<float>(i) * (kIconSize + kIconGap), -kMargin},
            {kIconSize, kIconSize});
    auto& image = icon.AddComponent<engine::UIImage>();
    auto heart = std::make_shared<engine::UISprite>();
    heart->shape = engine::UISprite::Shape::Circle;
    image.sprite = heart;
    image.color = match_art::kHitIcon;
    display.hitIcons.emplace_back(&icon);
  }
  // The collected value under the icons, and the stock at the other corner; both empty until their event.
  AddLabel(root, "CollectedLabel", topLeft, {kMargin, -kMargin - kIconSize - 16.0f}, {200.0f, 50.0f},
           engine::UIText::Align::Left, "Collected");
  // Starts 30 units right of the 200-wide caption, on the same line, 16 below the icons.
  display.collectedText = &AddLabel(root, "Collected", topLeft, {kMargin + 230.0f, -kMargin - kIconSize - 16.0f},
                                    {200.0f, 50.0f}, engine::UIText::Align::Left, "");

  const engine::Vector2 bottomRight{1.0f, 0.0f};
  AddLabel(root, "ItemsLabel", bottomRight, {-kMargin - 330.0f, kMargin + 10.0f}, {140.0f, 50.0f},
           engine::UIText::Align::Right, "Items");
  // Offsets count leftwards from the right edge: the button covers 40 to 240, this value 290 to
  // 350 and its caption 370 to 510. The extra 10 in height centres these 50-high texts on the
  // 70-high button.
  display.itemsText = &AddLabel(root, "Items", bottomRight, {-kMargin - 250.0f, kMargin + 10.0f}, {60.0f, 50.0f},
                                engine::UIText::Align::Right, "");
  engine::GameObject& drop = root.CreateChild("DropButton");
  AddRect(drop, bottomRight, {-kMargin, kMargin}, {200.0f, 70.0f});
  auto& look = drop.AddComponent<engine::UIImage>();
  look.color = match_art::kSensor;
  auto& button = drop.AddComponent<engine::Button>();
  button.targetGraphic = &look;
  drop.AddComponent<DropButton>();
  AddLabel(drop, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 70.0f}, engine::UIText::Align::Center, "Drop");
  return display;
}

}  // namespace scenes

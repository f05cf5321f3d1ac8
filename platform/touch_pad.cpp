/*
 * Turns touches and a held mouse button into tap and pan events on the pad's items. Update first
 * collects the items under the pointers through ItemAt, then raises the taps, then the pans.
 */
#include "platform/touch_pad.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input_system.h"
#include "platform/render_system.h"
#include "platform/runtime.h"

namespace engine {

bool TouchPad::ShownByDefault() { return InputSystem::Get().TouchDevicePresent(); }

// Null when there is no renderer, when the raycast finds no item, or when the item's nearest pad
// is another one.
TouchPadItem* TouchPad::ItemAt(Vector2 screenPixel) const {
  Runtime* runtime = Runtime::Current();
  RenderSystem* render = runtime ? runtime->GetSystem<RenderSystem>() : nullptr;
  if (!render) return nullptr;
  auto* item = dynamic_cast<TouchPadItem*>(render->RaycastUI(screenPixel));
  // Only this pad's own items.
  if (!item || item->gameObject().GetComponentInParent<TouchPad>() != this) return nullptr;
  return item;
}

void TouchPad::Update() {
  Runtime* runtime = Runtime::Current();
  RenderSystem* render = runtime ? runtime->GetSystem<RenderSystem>() : nullptr;
  if (!render) return;
  const InputSystem& input = InputSystem::Get();
  const float width = static_cast<float>(render->width());
  const float height = static_cast<float>(render->height());

  // An item is panned once per update however many pointers are on it, but tapped once for each
  // that began: two new fingers on one item give two taps and one pan.
  std::vector<int> panned;
  std::vector<int> tapped;
  auto visit = [&](Vector2 pixel, bool began) {
    if (TouchPadItem* item = ItemAt(pixel)) {
      if (std::find(panned.begin(), panned.end(), item->item) == panned.end()) panned.push_back(item->item);
      if (began) tapped.push_back(item->item);
    }
  };
  for (const InputSystem::TouchPoint& touch : input.Touches()) {
    const auto& began = input.TouchesBegan();
    // Touch positions are fractions of the picture, scaled here to pixels.
    visit({touch.position.x * width, touch.position.y * height},
          std::find(began.begin(), began.end(), touch.finger) != began.end());
  }
  // The mouse drives the pad too; its position counts from the bottom-left corner.
  if (input.MouseButtonHeld(1)) {
    const Vector2 mouse = input.MousePosition();
    visit({mouse.x, height - mouse.y}, input.MouseButtonWentDown(1));
  }
  // A handler may destroy this pad, so the handle is checked before each event is raised.
  const Handle<TouchPad> self(this);
  for (int item : tapped) {
    if (!self) return;
    ItemTapped.Raise(*this, item);
  }
  for (int item : panned) {
    if (!self) return;
    ItemPanned.Raise(*this, item);
  }
}

}  // namespace engine

#include "platform/ui_text.h"

#include <cmath>

#include "platform/render_system.h"

namespace engine {

void UIText::DrawUI(const UIDrawContext& context, const Rect& box) {
  if (text.empty() || !context.renderer) return;
  const int pixelSize = static_cast<int>(std::lround(fontSize * context.scale));
  if (pixelSize < 1) return;
  int w = 0;
  int h = 0;
  SDL_Texture* texture = RenderSystem::Get().TextTexture(text, pixelSize, bold, color, w, h);
  if (!texture) return;
  const SDL_FRect area = context.ToScreen(box);
  SDL_FRect dst{area.x, area.y, static_cast<float>(w), static_cast<float>(h)};
  if (alignment == Align::Center) dst.x = area.x + (area.w - dst.w) * 0.5f;
  if (alignment == Align::Right) dst.x = area.x + area.w - dst.w;
  if (verticalAlignment == VerticalAlign::Middle) dst.y = area.y + (area.h - dst.h) * 0.5f;
  if (verticalAlignment == VerticalAlign::Bottom) dst.y = area.y + area.h - dst.h;
  SDL_RenderCopyF(context.renderer, texture, nullptr, &dst);
}

}  // namespace engine

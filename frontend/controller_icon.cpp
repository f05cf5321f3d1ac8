/*
 * Draws the icon out of plain filled rectangles. DrawUI turns the box into screen pixels, keeps a
 * strip at the bottom for the caption and gives the rest to the gamepad or the keyboard painter.
 * Both painters place their shapes as fractions of that area, so the picture stretches with it.
 * They fill the body in the tint first and the details in a darker tint on top, so the order of
 * the fills matters.
 */
#include "frontend/controller_icon.h"

#include <algorithm>
#include <cmath>

#include "platform/render_system.h"

namespace {

// Clamping comes before the narrowing, so a tint outside 0 to 1 cannot wrap around in the byte:
// 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// The blend mode is set with the colour because the alpha has no effect on fills without it.
void SetColor(SDL_Renderer* renderer, engine::Color color) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
}

engine::Color Darker(engine::Color color) { return {color.r * 0.35f, color.g * 0.35f, color.b * 0.35f, color.a}; }

void DrawGamepad(SDL_Renderer* renderer, const SDL_FRect& area, engine::Color tint) {
  const float w = area.w;
  const float h = area.h;
  SetColor(renderer, tint);
  const SDL_FRect body{area.x + w * 0.12f, area.y + h * 0.2f, w * 0.76f, h * 0.45f};
  SDL_RenderFillRectF(renderer, &body);
  const SDL_FRect leftGrip{area.x, area.y + h * 0.35f, w * 0.26f, h * 0.55f};
  const SDL_FRect rightGrip{area.x + w * 0.74f, area.y + h * 0.35f, w * 0.26f, h * 0.55f};
  SDL_RenderFillRectF(renderer, &leftGrip);
  SDL_RenderFillRectF(renderer, &rightGrip);
  SetColor(renderer, Darker(tint));
  // The two bars cross at one centre, 0.24 of the width and 0.42 of the height.
  const SDL_FRect padAcross{area.x + w * 0.14f, area.y + h * 0.38f, w * 0.2f, h * 0.08f};
  const SDL_FRect padDown{area.x + w * 0.2f, area.y + h * 0.28f, w * 0.08f, h * 0.28f};
  SDL_RenderFillRectF(renderer, &padAcross);
  SDL_RenderFillRectF(renderer, &padDown);
  for (int i = 0; i < 4; ++i) {
    // Buttons 0 to 3 sit above, right, below and left of a centre at 0.76, the mirror image of the
    // cross at 0.24.
    const float cx = area.x + w * (0.76f + (i == 1 ? 0.07f : i == 3 ? -0.07f : 0.0f));
    const float cy = area.y + h * (0.42f + (i == 0 ? -0.1f : i == 2 ? 0.1f : 0.0f));
    const SDL_FRect button{cx - w * 0.03f, cy - h * 0.05f, w * 0.06f, h * 0.1f};
    SDL_RenderFillRectF(renderer, &button);
  }
}

void DrawKeyboard(SDL_Renderer* renderer, const SDL_FRect& area, engine::Color tint) {
  const float w = area.w;
  const float h = area.h;
  SetColor(renderer, tint);
  const SDL_FRect body{area.x, area.y + h * 0.25f, w, h * 0.55f};
  SDL_RenderFillRectF(renderer, &body);
  SetColor(renderer, Darker(tint));
  constexpr int kColumns = 8;
  constexpr int kRows = 3;
  // One share more than there are keys leaves half a key free at either side: with w = 90 a share
  // is 10, the first key covers 6 to 14 and the last 76 to 84.
  const float keyW = w / (kColumns + 1);
  // The extra row share is the room for the space bar below the three rows.
  const float keyH = h * 0.5f / (kRows + 1);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const SDL_FRect key{area.x + keyW * (0.5f + col) + keyW * 0.1f, area.y + h * 0.3f + keyH * (row + 0.2f),
                          keyW * 0.8f, keyH * 0.8f};
      SDL_RenderFillRectF(renderer, &key);
    }
  }
  const SDL_FRect space{area.x + w * 0.25f, area.y + h * 0.3f + keyH * 3.2f, w * 0.5f, keyH * 0.7f};
  SDL_RenderFillRectF(renderer, &space);
}

}  // namespace

void ControllerIcon::DrawUI(const engine::UIDrawContext& context, const engine::Rect& box) {
  if (!context.renderer) return;
  const SDL_FRect whole = context.ToScreen(box);
  // The strip is a little taller than the text: size 28 at scale 2 reserves 67.2 pixels. In a box
  // lower than that, the picture's height stops at zero.
  const float captionPixels = caption.empty() ? 0.0f : captionSize * context.scale * 1.2f;
  const SDL_FRect picture{whole.x, whole.y, whole.w, std::max(0.0f, whole.h - captionPixels)};
  if (sprite == Picture::Keyboard) {
    DrawKeyboard(context.renderer, picture, color);
  } else {
    DrawGamepad(context.renderer, picture, color);
  }
  if (caption.empty()) return;
  const int pixelSize = static_cast<int>(std::lround(captionSize * context.scale));
  if (pixelSize < 1) return;
  int w = 0;
  int h = 0;
  SDL_Texture* texture = engine::RenderSystem::Get().TextTexture(caption, pixelSize, true, color, w, h);
  if (!texture) return;
  // The text keeps its texture's own size, centred and resting on the bottom edge; text wider than
  // the box sticks out equally on both sides.
  const SDL_FRect dst{whole.x + (whole.w - static_cast<float>(w)) * 0.5f, whole.y + whole.h - static_cast<float>(h),
                      static_cast<float>(w), static_cast<float>(h)};
  SDL_RenderCopyF(context.renderer, texture, nullptr, &dst);
}

/*
 * Parses colour markup and draws text as textures obtained from the render system. Text without a
 * '<' is drawn by DrawUI as one texture; anything else goes to DrawMarkup, which gets lines of
 * coloured runs from ParseColorMarkup and draws a texture per run. DrawMarkup measures all lines
 * before drawing, because vertical alignment needs the total height. Whatever the parser does not
 * accept as a tag stays in the text as written.
 */
#include "platform/ui_text.h"

#include <cmath>

#include "platform/render_system.h"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view value) {
  // These two lengths leave an even number of digits after the '#', so value[i + 1] below stays in
  // range.
  if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 1, c = 0; i < value.size(); i += 2, ++c) {
    const int hi = HexDigit(value[i]);
    const int lo = HexDigit(value[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "80" becomes 8 * 16 + 0 = 128, or about 0.502. With only six digits the alpha keeps its
    // initial 1.
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

}  // namespace

std::vector<std::vector<TextRun>> ParseColorMarkup(const std::string& text) {
  // Starting with one line keeps lines.back() valid, and makes empty text parse as a single empty
  // line.
  std::vector<std::vector<TextRun>> lines(1);
  std::vector<std::optional<Color>> stack;  // an empty tag keeps the colour it finds
  std::string pending;
  // Ends the current run with the colour in force now, so it has to be called before the stack or
  // the line changes.
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun run{pending, std::nullopt};
    // The innermost tag that names a colour wins. Empty tags are passed over, and with no colour
    // found the run has none of its own.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (*it) {
        run.color = *it;
        break;
      }
    }
    lines.back().push_back(std::move(run));
    pending.clear();
  };
  const std::string_view view = text;
  for (std::size_t i = 0; i < view.size();) {
    // The stack is left alone, so an open colour carries on into the next line.
    if (view[i] == '\n') {
      flush();
      lines.emplace_back();
      ++i;
      continue;
    }
    if (view.substr(i, kOpen.size()) == kOpen) {
      const std::size_t end = view.find('>', i);
      if (end != std::string_view::npos) {
        const std::string_view value = view.substr(i + kOpen.size(), end - i - kOpen.size());
        const auto color = ParseHexColor(value);
        // A value that is neither a colour nor empty falls through, and the '<' is then added as
        // ordinary text.
        if (color || value.empty()) {
          flush();
          stack.push_back(color);
          i = end + 1;
          continue;
        }
      }
    }
    // With no tag open, a closing tag is kept as text. "a<color=#FF0000>b</color>c" gives three
    // runs: a, b in red, and c.
    if (view.substr(i, kClose.size()) == kClose && !stack.empty()) {
      flush();
      stack.pop_back();
      i += kClose.size();
      continue;
    }
    pending += view[i];
    ++i;
  }
  flush();
  return lines;
}

// Goes through the same parser as drawing, so exactly the tags that drawing would hide are removed
// and line breaks are kept.
std::string StripColorMarkup(const std::string& text) {
  std::string out;
  const auto lines = ParseColorMarkup(text);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) out += '\n';
    for (const TextRun& run : lines[l]) out += run.text;
  }
  return out;
}

void UIText::DrawUI(const UIDrawContext& context, const Rect& box) {
  if (text.empty() || !context.renderer) return;
  const int pixelSize = static_cast<int>(std::lround(fontSize * context.scale));
  if (pixelSize < 1) return;
  if (text.find('<') != std::string::npos) {
    DrawMarkup(context, box, pixelSize);
    return;
  }
  int w = 0;
  int h = 0;
  SDL_Texture* texture = RenderSystem::Get().TextTexture(text, pixelSize, bold, EffectiveColor(), w, h);
  if (!texture) return;
  const SDL_FRect area = context.ToScreen(box);
  // Takes the size of the texture, not of the box, so text is neither stretched nor cut. Centred
  // text wider than the box sticks out equally on both sides.
  SDL_FRect dst{area.x, area.y, static_cast<float>(w), static_cast<float>(h)};
  if (alignment == Align::Center) dst.x = area.x + (area.w - dst.w) * 0.5f;
  if (alignment == Align::Right) dst.x = area.x + area.w - dst.w;
  if (verticalAlignment == VerticalAlign::Middle) dst.y = area.y + (area.h - dst.h) * 0.5f;
  if (verticalAlignment == VerticalAlign::Bottom) dst.y = area.y + area.h - dst.h;
  SDL_RenderCopyF(context.renderer, texture, nullptr, &dst);
}

void UIText::DrawMarkup(const UIDrawContext& context, const Rect& box, int pixelSize) {
  struct Piece {
    // Borrowed from the render system and not destroyed here. It has to stay valid until the
    // second loop draws it.
    SDL_Texture* texture;
    int w;
    int h;
  };
  RenderSystem& render = RenderSystem::Get();
  const Color base = EffectiveColor();
  std::vector<std::vector<Piece>> lines;
  std::vector<int> widths;
  std::vector<int> heights;
  int total = 0;
  for (const auto& runs : ParseColorMarkup(text)) {
    std::vector<Piece> pieces;
    int width = 0;
    int height = 0;
    for (const TextRun& run : runs) {
      Color c = run.color ? *run.color : base;
      // A tag replaces the text's own colour, but the tint and the base alpha still apply, so
      // marked text fades with the rest: alpha 1 with a base alpha of 0.5 draws at 0.5.
      if (run.color) c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * base.a};
      int w = 0;
      int h = 0;
      SDL_Texture* texture = render.TextTexture(run.text, pixelSize, bold, c, w, h);
      if (!texture) continue;
      pieces.push_back({texture, w, h});
      width += w;
      height = std::max(height, h);
    }
    if (height == 0) height = pixelSize;  // an empty line still takes its room
    lines.push_back(std::move(pieces));
    widths.push_back(width);
    heights.push_back(height);
    total += height;
  }
  const SDL_FRect area = context.ToScreen(box);
  float y = area.y;
  // Three lines of 20 pixels in an area 100 high start (100 - 60) / 2 = 20 below its top.
  if (verticalAlignment == VerticalAlign::Middle) y = area.y + (area.h - static_cast<float>(total)) * 0.5f;
  if (verticalAlignment == VerticalAlign::Bottom) y = area.y + area.h - static_cast<float>(total);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    float x = area.x;
    // Each line is aligned by its own width, so lines of different length are centred separately.
    if (alignment == Align::Center) x = area.x + (area.w - static_cast<float>(widths[l])) * 0.5f;
    if (alignment == Align::Right) x = area.x + area.w - static_cast<float>(widths[l]);
    for (const Piece& piece : lines[l]) {
      const SDL_FRect dst{x, y, static_cast<float>(piece.w), static_cast<float>(piece.h)};
      SDL_RenderCopyF(context.renderer, piece.texture, nullptr, &dst);
      x += static_cast<float>(piece.w);
    }
    // Pieces share the line's top edge, and the tallest one sets how far the next line moves down.
    y += static_cast<float>(heights[l]);
  }
}

}  // namespace engine

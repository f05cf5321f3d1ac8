/*
 * Owns the SDL window or offscreen surface, draws the scene's frames into it and reads them back
 * on request. Poll drains window events and refreshes the size; Render then draws the world
 * through the main camera and the UI canvases over it, captures if asked, presents, and drops
 * unused text. The UI walk also records screen boxes, which RaycastUI searches until the next
 * frame replaces them. Cached text textures belong to the current renderer, so they must be
 * destroyed before it is. A null renderer_ means nothing can be drawn, and the drawing paths test
 * for it.
 */
#include "platform/render_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"

namespace engine {

namespace {

SDL_Vertex MakeVertex(Vector2 p, Color c) {
  const SDL_Color sc = ToSdlColor(c);
  return SDL_Vertex{{p.x, p.y}, sc, {0.0f, 0.0f}};
}

}  // namespace

// ---- RenderContext

Vector2 RenderContext::WorldToScreen(Vector2 world) const {
  // World y grows upwards and screen y downwards, so y is subtracted from the middle. With an
  // 800x600 target, the camera at (0, 0) and 50 pixels per unit, world (1, 2) lands on (450, 200).
  return {(world.x - cameraPosition.x) * pixelsPerUnit + static_cast<float>(width) * 0.5f,
          static_cast<float>(height) * 0.5f - (world.y - cameraPosition.y) * pixelsPerUnit};
}

// Splits the outline into a fan of triangles that share point 0, which covers the shape correctly
// only when the points are convex and in order around the edge.
void RenderContext::FillConvex(const std::vector<Vector2>& worldPoints, Color color) const {
  if (!renderer || worldPoints.size() < 3) return;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(worldPoints.size());
  for (Vector2 p : worldPoints) vertices.push_back(MakeVertex(WorldToScreen(p), color));
  std::vector<int> indices;
  indices.reserve((worldPoints.size() - 2) * 3);
  // Five points give (0,1,2), (0,2,3) and (0,3,4): three triangles, the nine indices reserved
  // above.
  for (int i = 1; i + 1 < static_cast<int>(worldPoints.size()); ++i) {
    indices.push_back(0);
    indices.push_back(i);
    indices.push_back(i + 1);
  }
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// Takes three points per triangle, sharing none, with one colour per point that SDL blends across
// the face. Lists of different lengths draw nothing.
void RenderContext::FillTriangles(const std::vector<Vector2>& worldPoints, const std::vector<Color>& colors) const {
  if (!renderer || worldPoints.size() < 3 || colors.size() != worldPoints.size()) return;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(worldPoints.size());
  for (std::size_t i = 0; i < worldPoints.size(); ++i)
    vertices.push_back(MakeVertex(WorldToScreen(worldPoints[i]), colors[i]));
  // Integer division drops an unfinished last triangle: 8 points draw as 6.
  const int count = static_cast<int>(vertices.size() / 3 * 3);
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), count, nullptr, 0);
}

// Creates the render system, if there is none yet, as soon as a renderer wakes. Get needs a
// current runtime.
void Renderer::Awake() { RenderSystem::Get(); }

// ---- RenderSystem

RenderSystem::RenderSystem(Runtime& runtime) : RenderSystem(runtime, Settings{}) {}

// vsync_ reads the member settings_, because the parameter has been moved from by then; this needs
// settings_ declared before vsync_ in the class.
RenderSystem::RenderSystem(Runtime& runtime, Settings settings)
    : runtime_(runtime), settings_(std::move(settings)), vsync_(settings_.vsync) {
  CreateTarget();
  OpenFonts();
}

// Order matters: destroying the renderer would free its textures too, so the cached ones go first,
// and fonts must be closed before the font library shuts down.
RenderSystem::~RenderSystem() {
  for (auto& [key, entry] : text_) SDL_DestroyTexture(entry.texture);
  text_.clear();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
  DestroyTarget();
}

RenderSystem& RenderSystem::Get() { return Runtime::Current()->GetOrAddSystem<RenderSystem>(); }

// Tries an accelerated window, then a software-rendered window, then an offscreen surface; each
// failure is logged and falls through to the next. Afterwards a set window_ implies a set
// renderer_.
void RenderSystem::CreateTarget() {
  width_ = std::max(settings_.width, 1);
  height_ = std::max(settings_.height, 1);
  if (!runtime_.headless()) {
    // SDL counts subsystem starts, so a successful one here is matched by one quit: on the failure
    // paths below, or in DestroyTarget for as long as window_ is set.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("No window: the video system failed to start (") + SDL_GetError() +
                 "); drawing offscreen instead");
    } else {
      window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                 height_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) {
        Log::Error(std::string("No window could be opened (") + SDL_GetError() + "); drawing offscreen instead");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
      }
    }
  }
  if (window_) {
    const Uint32 vsyncFlag = vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!renderer_) {
      Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "); using the software renderer");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      Log::Error(std::string("No renderer for the window (") + SDL_GetError() + "); drawing offscreen instead");
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
      // On a high-DPI display the output has more pixels than the window's nominal size: 1280x720
      // at double density gives 2560x1440. Drawing uses the pixel size.
      SDL_GetRendererOutputSize(renderer_, &width_, &height_);
      if (vsync_) SDL_RenderSetVSync(renderer_, 1);  // the software fallback was made without the flag
      UpdateVSyncState();
      SDL_RendererInfo info;
      if (SDL_GetRendererInfo(renderer_, &info) == 0)
        Log::Info("Window " + std::to_string(width_) + "x" + std::to_string(height_) + ", renderer " + info.name +
                  (pacedByVSync_ ? ", vertical sync" : ""));
    }
  }
  // Reached by headless runs and by both window failures; width_ and height_ still hold the
  // requested size then.
  if (!renderer_) {
    // The software renderer draws into a plain surface and needs no video driver at all.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("No offscreen renderer (") + SDL_GetError() + "): nothing is drawn");
  }
  // Without blending, translucent shapes would overwrite what lies beneath them instead of mixing
  // with it.
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The renderer goes before the surface or window it draws into. Pointers are cleared so that
// CreateTarget can run again, and the video subsystem is released only along with a window.
void RenderSystem::DestroyTarget() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void RenderSystem::SetResolution(int width, int height) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384) {
    Log::Warning("Resolution " + std::to_string(width) + "x" + std::to_string(height) + " ignored: out of range");
    return;
  }
  // Stored first, since the offscreen path rebuilds its target from settings_.
  settings_.width = width;
  settings_.height = height;
  // A window keeps its renderer, and so its text textures; just the output size is read again. An
  // offscreen surface has a fixed size and must be rebuilt together with its renderer.
  if (window_) {
    SDL_SetWindowSize(window_, width, height);
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    return;
  }
  // Cached text textures belong to the old renderer.
  for (auto& [key, entry] : text_) SDL_DestroyTexture(entry.texture);
  text_.clear();
  DestroyTarget();
  CreateTarget();
}

// vsync_ keeps what was asked for, while pacedByVSync_ reports what the renderer grants, as the
// request can be refused.
void RenderSystem::SetVSync(bool on) {
  vsync_ = on;
  if (window_ && renderer_) SDL_RenderSetVSync(renderer_, on ? 1 : 0);
  UpdateVSyncState();
}

void RenderSystem::UpdateVSyncState() {
  SDL_RendererInfo info;
  // The order of the tests matters: info is filled in by the query, so its flags may be read only
  // after that succeeds.
  pacedByVSync_ = window_ && renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// Empties the whole event queue, passing each event on to EventPolled after its own handling here.
// A quit request does not stop the loop.
void RenderSystem::Poll() {
  if (!window_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) runtime_.RequestQuit();
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime_.SendApplicationFocus(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime_.SendApplicationFocus(false);
    }
    EventPolled.Raise(event);
  }
  // Once after the loop, so several resize events in one poll cost one size query.
  RefreshSize();
}

void RenderSystem::RefreshSize() {
  if (!window_ || !renderer_) return;
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  // Keeps the size at 1 or more, as CreateTarget does, should the output report zero.
  width_ = std::max(width_, 1);
  height_ = std::max(height_, 1);
}

void RenderSystem::Render() {
  // Without a window a picture is made only when a capture was requested; other frames still go
  // through DrawFrame to refresh the UI boxes.
  const bool draw = renderer_ && (window_ || captureRequested_);
  DrawFrame(draw);
  if (!draw) return;
  if (captureRequested_) {
    // Must come before presenting, after which SDL no longer guarantees the back buffer's
    // contents.
    ReadFrame();
    captureRequested_ = false;
  }
  if (window_) SDL_RenderPresent(renderer_);
  // Skipped on undrawn frames: they draw no text, so purging there would throw away the whole
  // cache.
  PurgeText();
}

void RenderSystem::DrawFrame(bool draw) {
  // Advanced before anything draws, so text used in this frame carries the number PurgeText
  // compares with.
  ++frameCounter_;
  Scene& scene = runtime_.scene();
  // Without a picture to draw, the camera is not needed (the UI boxes below are kept for hit tests).
  Camera* camera = draw ? Camera::main() : nullptr;
  if (draw) {
    // With no camera the frame is cleared to black and the world is left out, but the canvases are
    // still drawn.
    const SDL_Color bg = ToSdlColor(camera ? camera->backgroundColor : Color::Black());
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
  }

  if (draw && camera) {
    RenderContext context;
    context.renderer = renderer_;
    context.width = width_;
    context.height = height_;
    context.cameraPosition = camera->transform().position();
    context.pixelsPerUnit = camera->PixelsPerUnit();
    // ranked_ is shared: the canvases refill it below, so this loop has to finish first, and the
    // cast must name the type just ranked.
    RankBySortingOrder(scene.Registry<Renderer>());
    for (const Ranked& r : ranked_) static_cast<Renderer*>(r.item)->Draw(context);
  }

  // UI: every canvas over the world, each tree drawn parent before children.
  uiHits_.clear();
  RankBySortingOrder(scene.Registry<UICanvas>());
  for (const Ranked& ranked : ranked_) {
    const UICanvas& canvas = *static_cast<const UICanvas*>(ranked.item);
    UIDrawContext ui;
    ui.renderer = renderer_;
    ui.scale = canvas.ScaleFor(width_, height_);
    ui.height = height_;
    // The root box is in canvas units: 1920 pixels at scale 2 make a box 960 wide.
    const Rect root{0.0f, 0.0f, static_cast<float>(width_) / ui.scale, static_cast<float>(height_) / ui.scale};
    DrawUITree(canvas.gameObject(), canvas.gameObject(), root, ui, draw, 0);
  }
}

template <typename T>
void RenderSystem::RankBySortingOrder(const ComponentRegistry<T>& registry) {
  // Scene order breaks ties, so sorting on (order, place) gives what a stable sort would, without the
  // scratch memory a stable sort takes every frame.
  ranked_.clear();
  registry.ForEach([this](T& member) {
    // The place is the count kept so far. Orders 5, 0, 5 get places 0, 1, 2 and sort to places 1,
    // 0, 2, leaving the two fives in scene order.
    if (member.isActiveAndEnabled() && !member.IsDestroyPending())
      ranked_.push_back({member.sortingOrder, static_cast<std::uint32_t>(ranked_.size()), &member});
  });
  std::sort(ranked_.begin(), ranked_.end(), [](const Ranked& a, const Ranked& b) {
    return a.order != b.order ? a.order < b.order : a.place < b.place;
  });
}

void RenderSystem::DrawUITree(GameObject& object, const GameObject& canvasObject, const Rect& parentBox,
                              const UIDrawContext& ui, bool draw, std::size_t depth) {
  // An inactive or dying object cuts off its whole subtree, whereas a disabled graphic below skips
  // just itself.
  if (!object.activeInHierarchy() || object.IsDestroyPending()) return;
  Rect box = parentBox;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  // The canvas object keeps the full root box even if it has a RectTransform. An object without
  // one hands its parent's box down unchanged.
  if (rect && &object != &canvasObject) box = rect->ComputeRect(parentBox);
  // Each level keeps its own lists, taken before its graphics draw, as the walk's snapshot of the tree.
  if (uiWalk_.size() <= depth) uiWalk_.emplace_back();
  UIWalkLevel& level = uiWalk_[depth];
  object.GetComponents(level.graphics);
  for (UIGraphic* g : level.graphics) {
    if (!g->enabled() || g->IsDestroyPending()) continue;
    if (draw) g->DrawUI(ui, box);
    const SDL_FRect s = ui.ToScreen(box);
    // Recorded even when nothing is drawn, in drawing order, which RaycastUI relies on.
    uiHits_.push_back({Handle<UIGraphic>(g), Rect{s.x, s.y, s.w, s.h}});
  }
  level.children = object.transform().children();
  for (Transform* child : level.children) DrawUITree(child->gameObject(), canvasObject, box, ui, draw, depth + 1);
}

UIGraphic* RenderSystem::RaycastUI(Vector2 p) const {
  // Goes backwards so that the graphic drawn last, the one on top, wins. The state is checked
  // again because a graphic may have been destroyed or disabled since the boxes were recorded.
  for (auto it = uiHits_.rbegin(); it != uiHits_.rend(); ++it) {
    UIGraphic* g = it->graphic.Get();
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    const Rect& r = it->screenRect;
    // Right and bottom edges are excluded, so boxes that touch do not both claim a point: x 10
    // with width 20 covers 10 up to, but not including, 30.
    if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height) return g;
  }
  return nullptr;
}

void RenderSystem::ReadFrame() {
  frameWidth_ = width_;
  frameHeight_ = height_;
  frame_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame_.data(), width_ * 4) != 0) {
    Log::Error(std::string("The frame could not be read back: ") + SDL_GetError());
    // An empty frame_ marks a failed capture; PixelAt and SaveLastFrame test for it, as the frame
    // size is already set by then.
    frame_.clear();
  }
}

Color RenderSystem::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_ || frame_.empty()) return Color::Clear();
  // Rows follow one another without padding: in a frame 100 wide, (5, 2) is element 205. RGBA32
  // fixes the byte order as red, green, blue, alpha on any machine.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&frame_[static_cast<std::size_t>(y) * frameWidth_ + x]);
  return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

bool RenderSystem::SaveLastFrame(const std::string& path) const {
  if (frame_.empty()) {
    Log::Error("No frame to save to " + path + ": none was captured");
    return false;
  }
  std::vector<std::uint8_t> rgba(frame_.size() * 4);
  std::memcpy(rgba.data(), frame_.data(), rgba.size());
  // Alpha is every fourth byte: 3, 7, 11 and so on. Only the copy changes, so PixelAt still
  // reports the captured alpha.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture is opaque
  if (!WritePng(path, frameWidth_, frameHeight_, rgba)) {
    Log::Error("The frame could not be written to " + path);
    return false;
  }
  Log::Info("Saved the frame to " + path);
  return true;
}

// ---- Text

void RenderSystem::OpenFonts() {
  if (TTF_Init() != 0) {
    Log::Error(std::string("UI text is off: the font library failed to start (") + TTF_GetError() + ")");
    return;
  }
  // Set before the font is opened, so the destructor shuts the library down even when the font is
  // missing.
  ttfStarted_ = true;
  // Opened now so that a missing font is one clear line at start rather than a failure at the first label.
  TTF_Font* regular = TTF_OpenFont(settings_.fontPath.c_str(), 16);
  if (!regular) {
    Log::Error("UI text is off: the font " + settings_.fontPath + " could not be opened (" + TTF_GetError() + ")");
    return;
  }
  fonts_[{16, false}] = regular;
  fontsAvailable_ = true;
}

TTF_Font* RenderSystem::Font(int pixelSize, bool bold) {
  if (!fontsAvailable_) return nullptr;
  // Clamped before the key is made, so sizes 600 and 512 share one font.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? settings_.boldFontPath : settings_.fontPath).c_str(), pixelSize);
  if (!font && bold) font = TTF_OpenFont(settings_.fontPath.c_str(), pixelSize);  // regular stands in for bold
  // A regular font standing in for bold is stored under the bold key, so the missing file is not
  // tried again at that size. A complete failure is not stored and will be retried.
  if (font) fonts_[key] = font;
  return font;
}

// The cache owns the returned texture, which PurgeText destroys at the end of a drawn frame that
// did not ask for it; callers must not keep or free it. Null comes with a zero size.
SDL_Texture* RenderSystem::TextTexture(const std::string& text, int pixelSize, bool bold, Color color, int& w, int& h) {
  w = h = 0;
  if (text.empty() || !renderer_) return nullptr;
  const SDL_Color c = ToSdlColor(color);
  // The font renders opaque glyphs; the colour's alpha is applied when the texture is drawn, so a fading
  // text keeps one texture.
  const std::uint32_t packed = (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8);
  // Red 255, green 128, blue 0 packs to 0xFF800000, whatever the alpha.
  TextKey key{text, pixelSize, bold, packed};
  if (auto it = text_.find(key); it != text_.end()) {
    it->second.lastUsedFrame = frameCounter_;
    w = it->second.w;
    h = it->second.h;
    // Alpha is state on the shared texture, so it is set on each request; draw the texture before
    // asking for the same text at another alpha.
    SDL_SetTextureAlphaMod(it->second.texture, c.a);
    return it->second.texture;
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  // A wrap width of 0 breaks lines only at newlines in the text.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255}, 0);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  // The size is copied out because the surface is freed next; the texture holds its own pixels.
  const int sw = surface->w;
  const int sh = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(texture, c.a);
  text_[std::move(key)] = TextEntry{texture, sw, sh, frameCounter_};
  w = sw;
  h = sh;
  return texture;
}

void RenderSystem::PurgeText() {
  // Labels that change every frame (clocks) would otherwise pile up textures.
  for (auto it = text_.begin(); it != text_.end();) {
    if (it->second.lastUsedFrame < frameCounter_) {
      SDL_DestroyTexture(it->second.texture);
      // erase returns the next entry, so the iterator advances just in the other branch.
      it = text_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- PNG

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The surface trusts the given size, so the buffer must match it exactly: 2x3 pixels need 24
  // bytes.
  if (width < 1 || height < 1 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
  // The image library compresses; it only reads the pixels, whatever the surface's constness.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  // Frees only the surface, since the pixels still belong to the caller's vector.
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/runtime.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Camera;
class GameObject;
class Transform;
class UICanvas;
class UIGraphic;
struct UIDrawContext;
template <typename T>
class ComponentRegistry;

/// What a world renderer draws with: the target, and the mapping the main camera gives from world units
/// to pixels (y up in the world, y down on screen).
struct RenderContext {
  SDL_Renderer* renderer = nullptr;
  int width = 0;
  int height = 0;
  Vector2 cameraPosition;
  float pixelsPerUnit = 1.0f;

  Vector2 WorldToScreen(Vector2 world) const;
  /// A convex outline in world units, filled.
  void FillConvex(const std::vector<Vector2>& worldPoints, Color color) const;
  /// Triangles in world units with a colour per vertex (three entries per triangle).
  void FillTriangles(const std::vector<Vector2>& worldPoints, const std::vector<Color>& colors) const;
};

/// Base of everything drawn in the world. Lower sorting orders are drawn first; equal orders keep scene order.
class Renderer : public Component {
 public:
  int sortingOrder = 0;

  void Awake() override;
  virtual void Draw(const RenderContext& context) = 0;
};

/// The picture: a window with an accelerated renderer (software where there is none), or, headless, an
/// offscreen surface of a fixed size. Each frame it draws the world through the main camera, then every UI
/// canvas, and presents. Headless frames are drawn only when a capture asks for them, so that long headless
/// runs do not pay for pixels nobody reads; the UI layout (which the pointer tests use) runs every frame.
class RenderSystem : public RuntimeSystem {
 public:
  struct Settings {
    int width = 1280;
    int height = 720;
    std::string title = "Goalbound";
    bool vsync = true;
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  };

  explicit RenderSystem(Runtime& runtime);
  RenderSystem(Runtime& runtime, Settings settings);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The one in the current runtime, created on first use.
  static RenderSystem& Get();

  /// With a window, this system owns SDL's event queue: every event it polls is handed on here (input,
  /// controllers) after it has handled quit and focus itself. Headless, nothing is polled.
  static inline Event<const SDL_Event&> EventPolled;

  void Poll() override;
  void Render() override;

  /// Pixels of the window's drawable area, or of the offscreen surface.
  int width() const { return width_; }
  int height() const { return height_; }
  float aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
  bool HasWindow() const { return window_ != nullptr; }
  SDL_Window* window() const { return window_; }
  /// Resizes the offscreen surface (headless) or the window.
  void SetResolution(int width, int height);
  /// Reads the window's drawable size again (after its size or mode changed).
  void RefreshSize();

  void SetVSync(bool on);
  bool vsync() const { return vsync_; }
  /// Presenting waits for the display: true only when vertical sync is asked for and the renderer has it.
  bool PacedByVSync() const { return pacedByVSync_; }
  /// Frames per second the main loop aims for when vertical sync does not pace it; 0 or less: no limit.
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }

  /// The next rendered frame is kept in LastFrame (and drawn even when headless).
  void CaptureNextFrame() { captureRequested_ = true; }
  bool HasFrame() const { return !frame_.empty(); }
  /// Colour of one pixel of the last captured frame (top-left origin); transparent black outside it.
  Color PixelAt(int x, int y) const;
  /// Writes the last captured frame as PNG. Returns false, with a log line, when there is none or the file
  /// cannot be written.
  bool SaveLastFrame(const std::string& path) const;

  /// The top-most UI graphic that takes pointer input at a screen pixel (top-left origin), from the layout
  /// of the last frame; null when none does.
  UIGraphic* RaycastUI(Vector2 screenPixel) const;

  /// Text: false once the font failed to open (logged once, at start).
  bool FontsAvailable() const { return fontsAvailable_; }
  /// A texture of the text, cached while it keeps being drawn; null without fonts or for empty text.
  SDL_Texture* TextTexture(const std::string& text, int pixelSize, bool bold, Color color, int& w, int& h);

 private:
  struct UIHit {
    Handle<UIGraphic> graphic;
    Rect screenRect;  // pixels, top-left origin
  };
  /// A renderer or canvas to draw, with its sorting order and its place in scene order.
  struct Ranked {
    int order = 0;
    std::uint32_t place = 0;
    Component* item = nullptr;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    long lastUsedFrame = 0;
  };
  using TextKey = std::tuple<std::string, int, bool, std::uint32_t>;

  void CreateTarget();
  void UpdateVSyncState();
  void DestroyTarget();
  void OpenFonts();
  TTF_Font* Font(int pixelSize, bool bold);
  void DrawFrame(bool draw);
  /// Fills ranked_ with the registry's active, enabled members, lower sorting orders first, equal ones in
  /// scene order.
  template <typename T>
  void RankBySortingOrder(const ComponentRegistry<T>& registry);
  /// Draws one UI object and then its children, parent before children, recording each graphic's box.
  void DrawUITree(GameObject& object, const GameObject& canvasObject, const Rect& parentBox, const UIDrawContext& ui,
                  bool draw, std::size_t depth);
  void ReadFrame();
  void PurgeText();

  Runtime& runtime_;
  Settings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool vsync_ = true;
  bool pacedByVSync_ = false;
  int targetFrameRate_ = 60;
  bool captureRequested_ = false;
  std::vector<std::uint32_t> frame_;  // RGBA bytes packed little end first, as read back
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::vector<UIHit> uiHits_;  // in draw order
  // Kept from frame to frame so that a frame allocates nothing once they have grown.
  struct UIWalkLevel {
    std::vector<UIGraphic*> graphics;
    std::vector<Transform*> children;
  };
  std::vector<Ranked> ranked_;  // the renderers, then the canvases, of the frame in drawing order
  std::deque<UIWalkLevel> uiWalk_;  // one per depth; a deque, so a deeper level added keeps the outer ones in place
  bool ttfStarted_ = false;
  bool fontsAvailable_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<TextKey, TextEntry> text_;
  long frameCounter_ = 0;
};

/// Writes 8-bit RGBA pixels (row by row, top first) as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine

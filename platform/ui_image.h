#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui_canvas.h"

namespace engine {

/// The look an image draws with: a shape, filled with the image's colour. The game's art is drawn from
/// shapes, so a sprite is only its shape.
struct UISprite {
  enum class Shape { Rectangle, Circle, Ring };
  std::string name;
  Shape shape = Shape::Rectangle;
  /// A ring's width as a share of its radius.
  float ringWidth = 0.25f;
};

/// Triangles in canvas units (origin bottom-left), with a colour and texture coordinates per vertex.
class UIVertexHelper {
 public:
  struct Vertex {
    Vector2 position;
    Color color;
    Vector2 uv;
  };
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  void AddVert(Vector2 position, Color color, Vector2 uv) { vertices_.push_back({position, color, uv}); }
  /// Indices of vertices added before; out-of-range triangles are dropped when drawn.
  void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

/// A coloured box, optionally filled only in part (a bar, a wipe), in the shape of its sprite.
class UIImage : public UIGraphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  std::shared_ptr<const UISprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0: the fill grows from the left (or bottom); 1: from the right (or top).
  int fillOrigin = 0;
  /// 0..1, used by filled images.
  float fillAmount = 1.0f;

  void DrawUI(const UIDrawContext& context, const Rect& box) override;
  /// The part of `box` that is drawn.
  Rect FilledRect(const Rect& box) const;
  /// Builds the image's triangles for `rect` (its pixel-adjusted box) with the image's drawn colour.
  /// Images that override it draw their own mesh.
  virtual void OnPopulateMesh(UIVertexHelper& helper, const Rect& rect);

 protected:
  /// True when OnPopulateMesh is overridden; plain rectangles skip the mesh.
  virtual bool HasCustomMesh() const { return false; }

 private:
  UIVertexHelper mesh_;  // rebuilt at each draw in the same buffers
};

/// Draws triangles given in canvas units.
void DrawUIMesh(const UIDrawContext& context, const UIVertexHelper& mesh);

}  // namespace engine

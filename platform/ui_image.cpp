/*
 * Draws images by one of two paths: a plain rectangle goes straight to a screen fill, while
 * circles, rings and custom meshes become triangles. DrawUI first cuts the box down to its filled
 * part, then has OnPopulateMesh write into mesh_, which DrawUIMesh turns into SDL vertices. Shapes
 * are fitted to the reduced box, so a half-filled circle comes out as an ellipse and is not cut
 * off. Positions stay in canvas units, y upward, until DrawUIMesh scales and flips them.
 */
#include "platform/ui_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr int kCircleSegments = 40;

// Vertices go in as pairs, the outer one at an even offset from first and the inner one right
// after it, and the index arithmetic below relies on that order.
void AddCircle(UIVertexHelper& helper, const Rect& rect, Color color, float innerShare) {
  const Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  const float rx = rect.width * 0.5f;
  const float ry = rect.height * 0.5f;
  const int first = helper.currentVertCount();
  for (int i = 0; i < kCircleSegments; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    helper.AddVert({centre.x + rx * c, centre.y + ry * s}, color, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    helper.AddVert({centre.x + rx * innerShare * c, centre.y + ry * innerShare * s}, color,
                   {0.5f + 0.5f * innerShare * c, 0.5f + 0.5f * innerShare * s});
  }
  for (int i = 0; i < kCircleSegments; ++i) {
    const int outer = first + 2 * i;
    const int inner = outer + 1;
    // The remainder closes the loop: after the last segment, i = 39, the next pair is pair 0
    // again.
    const int nextOuter = first + 2 * ((i + 1) % kCircleSegments);
    const int nextInner = nextOuter + 1;
    helper.AddTriangle(outer, nextOuter, inner);
    // With innerShare 0 the inner vertices all sit on the centre, so this second triangle would
    // have no area.
    if (innerShare > 0.0f) helper.AddTriangle(inner, nextOuter, nextInner);
  }
}

}  // namespace

Rect UIImage::FilledRect(const Rect& box) const {
  if (type != Type::Filled) return box;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);  // NaN reads as empty below
  Rect r = box;
  // Written as a negated test because comparisons with NaN are false, which sends NaN down the
  // empty branch too.
  if (!(amount > 0.0f)) return {box.x, box.y, 0.0f, 0.0f};
  if (fillMethod == FillMethod::Horizontal) {
    r.width = box.width * amount;
    // For example, x 10, width 200 and amount 0.25 give a width of 50, and this origin moves x to
    // 160 so the right edge stays at 210.
    if (fillOrigin == 1) r.x = box.x + box.width - r.width;
  } else {
    r.height = box.height * amount;
    if (fillOrigin == 1) r.y = box.y + box.height - r.height;
  }
  return r;
}

void UIImage::OnPopulateMesh(UIVertexHelper& helper, const Rect& rect) {
  const Color c = EffectiveColor();
  const UISprite::Shape shape = sprite ? sprite->shape : UISprite::Shape::Rectangle;
  if (shape == UISprite::Shape::Circle || shape == UISprite::Shape::Ring) {
    // A ringWidth of 0.25 puts the inner edge at 0.75 of the radius. The 0.99 cap keeps a thin
    // band even for a width of 0.
    const float inner = shape == UISprite::Shape::Ring ? std::clamp(1.0f - sprite->ringWidth, 0.0f, 0.99f) : 0.0f;
    AddCircle(helper, rect, c, inner);
    return;
  }
  // Indices count from here, so the quad is also right in a helper that already holds vertices.
  const int first = helper.currentVertCount();
  helper.AddVert({rect.x, rect.y}, c, {0.0f, 0.0f});
  helper.AddVert({rect.x, rect.y + rect.height}, c, {0.0f, 1.0f});
  helper.AddVert({rect.x + rect.width, rect.y + rect.height}, c, {1.0f, 1.0f});
  helper.AddVert({rect.x + rect.width, rect.y}, c, {1.0f, 0.0f});
  helper.AddTriangle(first, first + 1, first + 2);
  helper.AddTriangle(first + 2, first + 3, first);
}

void UIImage::DrawUI(const UIDrawContext& context, const Rect& box) {
  const Rect filled = FilledRect(box);
  const bool plain = !HasCustomMesh() && (!sprite || sprite->shape == UISprite::Shape::Rectangle);
  if (plain) {
    FillScreenRect(context.renderer, context.ToScreen(filled), EffectiveColor());
    return;
  }
  if (filled.width <= 0.0f || filled.height <= 0.0f) return;
  mesh_.Clear();
  OnPopulateMesh(mesh_, filled);
  DrawUIMesh(context, mesh_);
}

void DrawUIMesh(const UIDrawContext& context, const UIVertexHelper& mesh) {
  if (!context.renderer || mesh.vertices().empty()) return;
  // Kept from one call to the next: the UI is drawn on the game's thread, one mesh at a time.
  static std::vector<SDL_Vertex> vertices;
  static std::vector<int> indices;
  vertices.clear();
  indices.clear();
  for (const auto& v : mesh.vertices()) {
    const SDL_Color c = ToSdlColor(v.color);
    // SDL's y runs downward: with height 1080 and scale 2, a canvas y of 100 lands at 880. The v
    // coordinate is flipped to match.
    vertices.push_back(
        {{v.position.x * context.scale, static_cast<float>(context.height) - v.position.y * context.scale},
         c,
         {v.uv.x, 1.0f - v.uv.y}});
  }
  const int count = static_cast<int>(vertices.size());
  const auto& source = mesh.indices();
  for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
    // AddTriangle stores indices unchecked, so one bad index drops its own triangle here and the
    // rest of the mesh still draws.
    if (source[i] < 0 || source[i + 1] < 0 || source[i + 2] < 0) continue;
    if (source[i] >= count || source[i + 1] >= count || source[i + 2] >= count) continue;
    indices.insert(indices.end(), {source[i], source[i + 1], source[i + 2]});
  }
  if (indices.empty()) return;
  // Without a texture, SDL_RenderGeometry blends with the renderer's draw blend mode, so this must
  // be set first for vertex alpha to count.
  SDL_SetRenderDrawBlendMode(context.renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(context.renderer, nullptr, vertices.data(), count, indices.data(),
                     static_cast<int>(indices.size()));
}

}  // namespace engine

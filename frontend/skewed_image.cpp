/*
 * Replaces the base image's mesh with four shifted corners and two triangles.
 */
#include "frontend/skewed_image.h"

void SkewedImage::OnPopulateMesh(engine::UIVertexHelper& helper, const engine::Rect& rect) {
  engine::UIImage::OnPopulateMesh(helper, rect);
  helper.Clear();
  const float xMin = rect.x;
  const float yMin = rect.y;
  const float xMax = rect.x + rect.width;
  const float yMax = rect.y + rect.height;
  const engine::Color c = EffectiveColor();
  // For x from 0 to 100 and a skewX of 10, the bottom edge runs from -10 to 90 and the top from 10
  // to 110.
  helper.AddVert({xMin - skewX, yMin - skewY}, c, {0.0f, 0.0f});
  helper.AddVert({xMin + skewX, yMax - skewY}, c, {0.0f, 1.0f});
  helper.AddVert({xMax + skewX, yMax + skewY}, c, {1.0f, 1.0f});
  helper.AddVert({xMax - skewX, yMin + skewY}, c, {1.0f, 0.0f});
  helper.AddTriangle(0, 1, 2);
  helper.AddTriangle(2, 3, 0);
}

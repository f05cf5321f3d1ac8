#pragma once

#include "platform/ui_image.h"

/// An image drawn as one slanted quad: `skewX` moves its top edge right and its bottom edge left, `skewY`
/// its right edge up and its left edge down. The texture spans the whole quad.
class SkewedImage : public engine::UIImage {
 public:
  float skewX = 0.0f;
  float skewY = 0.0f;

  void OnPopulateMesh(engine::UIVertexHelper& helper, const engine::Rect& rect) override;

 protected:
  bool HasCustomMesh() const override { return true; }
};

/*
 * Searches an object's direct children by tag and intersects lines in the plane.
 */
#include "foundation/game_utils.h"

engine::GameObject* GameUtils::FindChildWithTag(const engine::GameObject& parent, std::string_view tag) {
  for (engine::Transform* child : parent.transform().children())
    if (child->gameObject().CompareTag(tag)) return &child->gameObject();
  return nullptr;
}

engine::Vector2 GameUtils::LineIntersection(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3,
                                            engine::Vector2 p4) {
  const float a1 = p2.y - p1.y;
  const float b1 = p1.x - p2.x;
  // Each line is held as a*x + b*y = c and the pair solved by Cramer's rule. (0,0)-(2,2) and
  // (0,2)-(2,0) give c1 = 0, c2 = -4 and det = -8, so they meet at (1,1).
  const float c1 = a1 * p1.x + b1 * p1.y;
  const float a2 = p4.y - p3.y;
  const float b2 = p3.x - p4.x;
  const float c2 = a2 * p3.x + b2 * p3.y;
  const float det = a1 * b2 - a2 * b1;
  if (det == 0.0f) return engine::Vector2::Zero();
  return {(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
}

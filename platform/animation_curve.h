#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key of a curve: a value at a time, with the slopes on its two sides.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

/// A curve through keys: cubic Hermite between neighbouring keys using their tangents, held flat before
/// the first key and after the last. An infinite tangent makes that segment a step that keeps the left
/// key's value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  /// Keeps the keys in time order; a key at the time of an existing one replaces it.
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  /// 0 for an empty curve.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine

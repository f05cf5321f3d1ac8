#pragma once

/// Random draws that avoid repeating themselves.
class RandomUtil {
 public:
  /// The previous result of RangeNoRepeat, shared by every caller; -999 before the first draw.
  static inline int lastValue = -999;

  /// A whole number from min to max, both inclusive, that differs from the previous result unless ten draws
  /// in a row repeat it. An empty range (max below min) gives min.
  static int RangeNoRepeat(int min, int max);
};

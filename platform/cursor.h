#pragma once

namespace engine {

/// The mouse cursor's visibility. Applied to the window when there is one; headless runs only keep the flag.
class Cursor {
 public:
  static bool visible() { return visible_; }
  static void SetVisible(bool visible);

 private:
  static inline bool visible_ = true;
};

}  // namespace engine

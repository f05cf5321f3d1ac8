/*
 * Looks up two named children once at start and lets callers alternate between them.
 */
#include "match/child_swap_toggle.h"

#include "platform/game_object.h"
#include "platform/log.h"

void ChildSwapToggle::Start() {
  first = transform().Find(kFirstChildPath);
  second = transform().Find(kSecondChildPath);
  current = first;
  if (!first || !second)
    engine::Log::Error("ChildSwapToggle on '" + gameObject().name() + "' needs the children '" + kFirstChildPath +
                       "' and '" + kSecondChildPath + "'; it does not switch");
}

void ChildSwapToggle::Toggle() {
  if (!first || !second) return;
  // Any current child other than the first, a null one included, gives the first.
  current = current.Get() == first.Get() ? second : first;
}

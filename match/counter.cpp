/*
 * Lowers the hit count one at a time and refills two counts.
 */
#include "match/counter.h"

void Counter::Decrement() { --hitsLeft; }

void Counter::ResetCounts() {
  hitsLeft = kStartingHits;
  secondValue = kStartingItems;
}

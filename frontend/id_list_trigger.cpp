/*
 * Fires at the first matching id, so duplicates fire once.
 */
#include "frontend/id_list_trigger.h"

void IdListTrigger::OnIdEvent(const IdEventArgs& args) {
  for (const std::int32_t id : ids) {
    if (id != args.id) continue;
    onMatch.Invoke();
    return;
  }
}

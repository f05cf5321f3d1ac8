/*
 * Tracks the player colliders inside the zone by handle, and tells the dialogue manager about the
 * script when one enters and when the list runs empty. The exit callback and Update both drop dead
 * handles and both end in Withdraw, so a destroyed character cannot hold the script in range.
 */
#include "match/zone_membership_trigger.h"

#include <algorithm>

#include "foundation/tags.h"
#include "platform/dialogue.h"
#include "platform/game_object.h"
#include "platform/log.h"

void ZoneMembershipTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::Player)) return;
  // A repeated enter for a listed collider adds no second record.
  if (std::find(occupants_.begin(), occupants_.end(), engine::Handle<engine::Collider2D>(&other)) == occupants_.end())
    occupants_.emplace_back(&other);
  engine::DialogueManager* manager = Manager();
  if (!manager) return;
  // Handing the script again while it is in range changes nothing, so the answer is not needed.
  manager->AddScriptInRange(GetComponent<engine::DialogueScript>());
}

void ZoneMembershipTrigger::OnTriggerExit2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::Player)) return;
  std::erase_if(occupants_, [&other](const auto& h) { return !h.Alive() || h.Get() == &other; });
  if (occupants_.empty()) Withdraw();
}

void ZoneMembershipTrigger::Update() {
  if (occupants_.empty()) return;
  // Withdraws only if this pass emptied the list: with two occupants and one destroyed, the script
  // stays in range.
  if (std::erase_if(occupants_, [](const auto& h) { return !h.Alive(); }) > 0 && occupants_.empty()) Withdraw();
}

engine::DialogueManager* ZoneMembershipTrigger::Manager() {
  engine::DialogueManager* manager = engine::DialogueManager::Instance();
  if (!manager && !warned_) {
    engine::Log::Error("ZoneMembershipTrigger on '" + gameObject().name() + "': there is no dialogue manager in the scene");
    warned_ = true;
  }
  return manager;
}

void ZoneMembershipTrigger::Withdraw() {
  if (engine::DialogueManager* manager = Manager())
    manager->RemoveScriptInRange(GetComponent<engine::DialogueScript>());
}

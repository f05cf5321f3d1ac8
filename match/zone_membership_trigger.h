#pragma once

#include <vector>

#include "platform/collider_2d.h"
#include "platform/component.h"
#include "platform/dialogue.h"
#include "platform/object.h"

/// Puts the dialogue script of its own object in range of the dialogue manager while a player character
/// stands in the zone (a trigger collider on the same object), and takes it out when the last one leaves.
class ZoneMembershipTrigger : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  /// A character destroyed inside the zone sends no exit; once none is left the script goes out of range.
  void Update() override;

  int OccupantCount() const { return static_cast<int>(occupants_.size()); }

 private:
  void Withdraw();
  /// The dialogue manager, or null after one log line.
  engine::DialogueManager* Manager();
  bool warned_ = false;
  std::vector<engine::Handle<engine::Collider2D>> occupants_;
};

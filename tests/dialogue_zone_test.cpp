// Dialogue zones on the real loop: a player character walking through two overlapping zones puts each
// zone's script in range while it stands in that zone, and the line display follows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/tags.h"
#include "match/zone_membership_trigger.h"
#include "platform/collider_2d.h"
#include "platform/dialogue.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "platform/ui_text.h"

namespace {

using engine::DialogueScript;
using engine::GameObject;
using engine::Vector2;

constexpr float kStep = 0.02f;

// Builds the scene for a test from the manager down to both zones. The raw pointers below refer to
// objects in the scene of rt_, so they are usable only while rt_ lives and the object has not been
// destroyed.
class DialogueZoneTest : public ::testing::Test {
 protected:
  DialogueZoneTest() {
    manager_ = &rt_.scene().CreateGameObject("Dialogue").AddComponent<engine::DialogueManager>();
    GameObject& label = rt_.scene().CreateGameObject("Line");
    line_ = &label.AddComponent<engine::UIText>();
    // The display writes into the UIText on the same object, which is why the tests can read the
    // current line and the label's visibility through line_.
    label.AddComponent<engine::DialogueLineDisplay>().text = line_;
    // Two zones that overlap between x = 0 and x = 1.
    west_ = &Zone("WestZone", -0.5f, 3.0f, {"Welcome to the west.", "Mind the creatures."});
    // A zone reaches half its width to either side of its centre: the west one covers -0.5 ± 1.5,
    // so -2 to 1, and this one covers 1.5 ± 1.5, so 0 to 3.
    east_ = &Zone("EastZone", 1.5f, 3.0f, {"The east is quiet."});
  }

  DialogueScript& Zone(const std::string& name, float centreX, float width, std::vector<std::string> lines) {
    GameObject& zone = rt_.scene().CreateGameObject(name);
    zone.transform().SetPosition({centreX, 0.0f, 0.0f});
    auto& box = zone.AddComponent<engine::BoxCollider2D>();
    box.SetSize({width, 2.0f});
    // Membership comes from overlap messages, so the box has to be a trigger and not a solid
    // obstacle.
    box.SetIsTrigger(true);
    auto& script = zone.AddComponent<DialogueScript>();
    script.lines = std::move(lines);
    zone.AddComponent<ZoneMembershipTrigger>();
    return script;
  }

  /// A character moved by code, as the motor-driven ones are: a kinematic body with a small box.
  GameObject& Walker(const std::string& name, const std::string& tag, float x) {
    GameObject& o = rt_.scene().CreateGameObject(name);
    o.SetTag(tag);
    o.transform().SetPosition({x, 0.0f, 0.0f});
    // The box reaches 0.2 to either side. A walker at -1.5 covers -1.7 to -1.3 and touches the
    // west zone alone, at 0.5 it lies in both, at 2.5 in the east zone alone.
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.4f, 0.8f});
    o.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    return o;
  }

  // Sets the position outright and then runs two frames, so that callers read the state after the
  // loop has dealt with the new place.
  void MoveTo(GameObject& walker, float x) {
    walker.transform().SetPosition({x, 0.0f, 0.0f});
    rt_.RunFrames(2, kStep);
  }

  /// The names of the zones whose scripts are in range, in order.
  std::vector<std::string> InRange() const {
    // The order of ScriptsInRange is kept, so comparing two name lists also checks which script
    // comes first.
    std::vector<std::string> names;
    for (DialogueScript* s : manager_->ScriptsInRange()) names.push_back(s->gameObject().name());
    return names;
  }

  engine::Runtime rt_;
  engine::DialogueManager* manager_ = nullptr;
  engine::UIText* line_ = nullptr;
  DialogueScript* west_ = nullptr;
  DialogueScript* east_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(DialogueZoneTest, WalkingThroughOverlappingZonesEntersAndLeavesEach) {
  GameObject& player = Walker("Player", Tags::Player, -5.0f);
  rt_.RunFrames(2, kStep);
  EXPECT_EQ(InRange(), Names{});
  EXPECT_EQ(line_->text, "");
  EXPECT_FALSE(line_->enabled()) << "no line, no label";

  struct Stop {
    float x;
    Names inRange;
    std::string line;
  };
  // The line shown belongs to the script that has been in range longest. At 0.5 coming from the
  // west that is WestZone, at the same 0.5 coming back from 2.5 it is EastZone.
  const std::vector<Stop> walk{
      {-1.5f, {"WestZone"}, "Welcome to the west."},
      {0.5f, {"WestZone", "EastZone"}, "Welcome to the west."},
      {2.5f, {"EastZone"}, "The east is quiet."},
      {0.5f, {"EastZone", "WestZone"}, "The east is quiet."},
      {-1.5f, {"WestZone"}, "Welcome to the west."},
      {-5.0f, {}, ""},
  };
  for (const Stop& stop : walk) {
    SCOPED_TRACE(testing::Message() << "at x = " << stop.x);
    MoveTo(player, stop.x);
    EXPECT_EQ(InRange(), stop.inRange);
    EXPECT_EQ(line_->text, stop.line);
    EXPECT_EQ(line_->enabled(), !stop.line.empty());
  }
}

TEST_F(DialogueZoneTest, OnlyPlayerCharactersCount) {
  GameObject& critter = Walker("Critter", "Untagged", -5.0f);
  rt_.RunFrames(2, kStep);
  // The critter now stands where a player would bring WestZone into range, so an empty list shows
  // that the tag decides and not the overlap.
  MoveTo(critter, -1.5f);
  EXPECT_EQ(InRange(), Names{});
  GameObject& player = Walker("Player", Tags::Player, -1.5f);
  rt_.RunFrames(2, kStep);
  EXPECT_EQ(InRange(), Names{"WestZone"});
  MoveTo(critter, -5.0f);
  EXPECT_EQ(InRange(), Names{"WestZone"}) << "the other collider leaving changes nothing";
  MoveTo(player, -5.0f);
  EXPECT_EQ(InRange(), Names{});
}

TEST_F(DialogueZoneTest, TheScriptStaysInRangeUntilTheLastCharacterLeaves) {
  // Both characters fit inside the west zone, covering -1.7 to -1.3 and -1.2 to -0.8, so the zone
  // has to keep track of more than one occupant.
  GameObject& first = Walker("Player", Tags::Player, -1.5f);
  GameObject& second = Walker("Player", Tags::Player, -1.0f);
  rt_.RunFrames(2, kStep);
  EXPECT_EQ(InRange(), Names{"WestZone"});
  MoveTo(first, -5.0f);
  EXPECT_EQ(InRange(), Names{"WestZone"}) << "the other character is still inside";
  // A character that is removed inside the zone sends no exit; the zone notices it is gone.
  engine::Destroy(&second);
  // The destruction takes effect at the end of the first of these frames, so the second gives the
  // zone a frame in which the character is gone.
  rt_.RunFrames(2, kStep);
  EXPECT_EQ(InRange(), Names{});
}

TEST(DialogueZoneWithoutManagerTest, LogsOnceAndChangesNothing) {
  engine::Runtime rt;
  engine::LogCapture log;
  GameObject& zone = rt.scene().CreateGameObject("Zone");
  auto& box = zone.AddComponent<engine::BoxCollider2D>();
  box.SetSize({2.0f, 2.0f});
  box.SetIsTrigger(true);
  zone.AddComponent<ZoneMembershipTrigger>();  // and no script either
  GameObject& player = rt.scene().CreateGameObject("Player");
  player.SetTag(Tags::Player);
  player.transform().SetPosition({5.0f, 0.0f, 0.0f});
  player.AddComponent<engine::BoxCollider2D>();
  player.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  // Entering, leaving and entering again gives the zone two chances to report the missing manager,
  // while the check below allows a single line.
  for (float x : {0.0f, 5.0f, 0.0f}) {
    player.transform().SetPosition({x, 0.0f, 0.0f});
    rt.RunFrames(2, kStep);
  }
  EXPECT_EQ(log.Count("no dialogue manager"), 1);
}

}  // namespace

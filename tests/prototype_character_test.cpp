// The prototype character on the real loop, built from the stage's prefab and steered by keys injected into
// the keyboard's legacy axis and buttons: its ground check, run, jump, facing, firing and weapon switch,
// and the restart key.

#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "match/bumper.h"
#include "match/child_swap_toggle.h"
#include "match/creature.h"
#include "match/layers.h"
#include "match/projectile.h"
#include "match/simple_character.h"
#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/collider_2d.h"
#include "platform/dialogue.h"
#include "platform/game_object.h"
#include "platform/input_system.h"
#include "platform/rigidbody_2d.h"
#include "platform/runtime.h"
#include "platform/transform.h"
#include "platform/ui_text.h"
#include "scenes/prototype_cast.h"
#include "scenes/prototype_scene.h"
#include "scenes/scene_catalog.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kStep = 0.02f;  // one frame, one physics step
constexpr SDL_Scancode kRight = SDL_SCANCODE_D;
constexpr SDL_Scancode kLeft = SDL_SCANCODE_LEFT;
constexpr SDL_Scancode kJump = SDL_SCANCODE_SPACE;
constexpr SDL_Scancode kFire = SDL_SCANCODE_LCTRL;
constexpr SDL_Scancode kFirstSwitch = SDL_SCANCODE_LALT;
constexpr SDL_Scancode kSecondSwitch = SDL_SCANCODE_LSHIFT;

/// Writes down the body's velocity as the character leaves it in each fixed step (it runs after the
/// character's own step, on the same object).
class VelocityProbe : public engine::Component {
 public:
  std::vector<Vector2> afterCharacter;
  void FixedUpdate() override { afterCharacter.push_back(GetComponent<engine::Rigidbody2D>()->velocity()); }
};

/// A solid floor (top at y = 0) from x = -20 to 20, and a block of the default layer beyond it at x = 30.
class PrototypeCharacterTest : public ::testing::Test {
 protected:
  PrototypeCharacterTest() {
    Layers::Register();
    Block("Floor", Layers::kSolidLevelLayer, {0.0f, -0.5f}, {40.0f, 1.0f});
    Block("Crate", 0, {30.0f, -0.5f}, {4.0f, 1.0f});
  }

  void Block(const std::string& name, int layer, Vector2 centre, Vector2 size) {
    GameObject& o = rt_.scene().CreateGameObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider2D>().SetSize(size);
  }

  SimpleCharacter& Spawn(Vector2 at) {
    GameObject& o = rt_.scene().Instantiate(scenes::SimpleCharacterPrefab(), {at.x, at.y, 0.0f});
    probe_ = &o.AddComponent<VelocityProbe>();
    return *o.GetComponent<SimpleCharacter>();
  }

  static void Key(SDL_Scancode key, bool held) { engine::InputSystem::Get().InjectKey(key, held); }
  void Frames(int n) { rt_.RunFrames(n, kStep); }

  engine::Rigidbody2D& Body(SimpleCharacter& c) { return *c.GetComponent<engine::Rigidbody2D>(); }
  std::string CurrentWeapon(SimpleCharacter& c) { return c.weaponSwap->Current()->gameObject().name(); }
  int Shots() {
    int n = 0;
    for (const auto& o : rt_.scene().objects()) n += o->GetComponent<Projectile>() ? 1 : 0;
    return n;
  }

  engine::Runtime rt_;
  VelocityProbe* probe_ = nullptr;
};

constexpr float kStandingY = 0.71f;  // the character's centre when its box stands on the floor

TEST_F(PrototypeCharacterTest, TheGroundCheckFindsOnlyTheLevelBelowItsFeet) {
  struct Row {
    const char* name;
    Vector2 at;
    int settleFrames;
    bool grounded;
  };
  const std::vector<Row> rows{
      {"standing on the floor", {0.0f, kStandingY}, 20, true},
      {"high in the air", {0.0f, 4.0f}, 1, false},
      {"standing on a block that is not level", {30.0f, kStandingY}, 20, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SimpleCharacter& c = Spawn(row.at);
    Frames(row.settleFrames);
    EXPECT_EQ(c.grounded, row.grounded);
    engine::Destroy(&c.gameObject());
    Frames(1);
  }
}

TEST_F(PrototypeCharacterTest, JumpsOnceFromTheGroundAtTheNextFixedStepAndNeverFromTheAir) {
  SimpleCharacter& c = Spawn({0.0f, kStandingY});
  Frames(20);
  ASSERT_TRUE(c.grounded);
  const auto* sound = c.jumpSound.Get();
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->isPlaying());

  // The press is seen in this frame's update; the jump is carried out in the next frame's fixed step.
  Key(kJump, true);
  rt_.Step(kStep);
  EXPECT_TRUE(c.jumpRequested);
  EXPECT_NEAR(Body(c).velocity().y, 0.0f, 0.1f);
  rt_.Step(kStep);
  EXPECT_GT(Body(c).velocity().y, 10.0f) << "the jump force in one step";
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_EQ(c.animator->CurrentStateName(), "TakeOff") << "the jump trigger, named like the button";
  EXPECT_FALSE(c.jumpRequested);

  // Holding the button does not jump again; a new press in the air does nothing either.
  Frames(10);
  Key(kJump, false);
  Frames(1);
  ASSERT_FALSE(c.grounded);
  const float rising = Body(c).velocity().y;
  Key(kJump, true);
  Frames(1);
  EXPECT_FALSE(c.jumpRequested);
  EXPECT_LT(Body(c).velocity().y, rising) << "no second jump: gravity only";
  Key(kJump, false);
  Frames(100);
  EXPECT_TRUE(c.grounded) << "landed again";
  EXPECT_NEAR(c.transform().position().y, kStandingY, 0.05f);
}

TEST_F(PrototypeCharacterTest, RunsUpToItsSpeedCapAndTurnsUnlessItIsFiring) {
  SimpleCharacter& c = Spawn({0.0f, kStandingY});
  Frames(20);
  Key(kRight, true);
  Frames(60);
  float fastest = 0.0f;
  for (const Vector2& v : probe_->afterCharacter) fastest = std::max(fastest, std::abs(v.x));
  EXPECT_LE(fastest, c.maxSpeed + 1e-4f) << "as the character leaves its body in each step";
  EXPECT_GT(probe_->afterCharacter.back().x, 0.9f * c.maxSpeed);
  EXPECT_TRUE(c.facingRight);

  // Left while firing: it brakes and runs left, still facing right; letting go of fire turns it.
  Key(kFire, true);
  Frames(1);
  Key(kRight, false);
  Key(kLeft, true);
  Frames(60);
  EXPECT_LT(Body(c).velocity().x, -0.5f * c.maxSpeed);
  EXPECT_TRUE(c.facingRight);
  EXPECT_GT(c.transform().localScale().x, 0.0f);
  Key(kFire, false);
  Frames(2);
  EXPECT_FALSE(c.facingRight);
  EXPECT_LT(c.transform().localScale().x, 0.0f);
  EXPECT_LT(c.weaponSwap->Current()->lossyScale().x, 0.0f) << "and points the way the character faces";
}

TEST_F(PrototypeCharacterTest, SwitchesWeaponOncePerPressOfEitherButton) {
  SimpleCharacter& c = Spawn({0.0f, kStandingY});
  Frames(5);
  ASSERT_EQ(CurrentWeapon(c), ChildSwapToggle::kFirstChildPath);
  struct Press {
    std::vector<SDL_Scancode> keys;
    const std::string* weapon;  // current afterwards
  };
  const std::vector<Press> presses{
      {{kFirstSwitch}, &ChildSwapToggle::kSecondChildPath},
      {{kSecondSwitch}, &ChildSwapToggle::kFirstChildPath},
      {{kSecondSwitch}, &ChildSwapToggle::kSecondChildPath},
      {{kFirstSwitch, kSecondSwitch}, &ChildSwapToggle::kSecondChildPath},  // both at once cancel out
  };
  for (const Press& press : presses) {
    for (SDL_Scancode k : press.keys) Key(k, true);
    Frames(10);  // held for a while: still one switch
    EXPECT_EQ(CurrentWeapon(c), *press.weapon);
    for (SDL_Scancode k : press.keys) Key(k, false);
    Frames(2);
  }
}

TEST_F(PrototypeCharacterTest, FiresTheCurrentWeaponWhileTheButtonIsHeld) {
  Spawn({0.0f, kStandingY});
  Frames(35);
  EXPECT_EQ(Shots(), 0) << "no shots without the button";

  Key(kFire, true);
  Frames(30);
  const int single = Shots();
  EXPECT_GE(single, 5) << "the single-shot weapon fires every few frames";
  for (const auto& o : rt_.scene().objects())
    if (auto* p = o->GetComponent<Projectile>()) {
      EXPECT_TRUE(p->movesRight);
    }
  Key(kFire, false);
  Frames(100);  // the shots fly out of the stage and end

  Key(kFirstSwitch, true);
  Frames(2);
  Key(kFirstSwitch, false);
  const int before = Shots();
  Key(kFire, true);
  Frames(16);
  EXPECT_EQ((Shots() - before) % 5, 0) << "the scatter gun fires five at a time";
  EXPECT_GE(Shots() - before, 5);
}

TEST(PrototypeCharacterRestartTest, TheRKeyLoadsTheFirstScene) {
  engine::Runtime rt;
  rt.scenes().Register("First", 0, [](engine::Scene& s) { s.CreateGameObject("Title"); });
  rt.scenes().Register("Stage", 1, [](engine::Scene& s) {
    Layers::Register();
    s.Instantiate(scenes::SimpleCharacterPrefab(), {0.0f, 3.0f, 0.0f});
  });
  ASSERT_TRUE(rt.LoadSceneNow("Stage"));
  rt.RunFrames(3, kStep);
  EXPECT_EQ(rt.scene().name(), "Stage");
  engine::InputSystem::Get().InjectKey(SDL_SCANCODE_R, true);
  rt.RunFrames(2, kStep);
  EXPECT_EQ(rt.scene().name(), "First");
  EXPECT_NE(rt.scene().Find("Title"), nullptr);
}

TEST(PrototypeStageTest, TheCastPlaysOnTheStage) {
  engine::Runtime rt;
  scenes::RegisterGameScenes(rt.scenes());
  ASSERT_TRUE(rt.LoadSceneNow(scenes::kPrototypeScene));
  rt.Step(kStep);
  const auto creatures = rt.scene().FindObjectsOfType<Creature>();
  ASSERT_EQ(creatures.size(), 3u);
  // They set off to the left, and each turns back at the step, a wall or another creature.
  std::vector<bool> turned(creatures.size(), false);
  // The ball rolls into the bumpers, which push it back: a push starts a bumper's cooldown.
  const auto bumpers = rt.scene().FindObjectsOfType<Bumper>();
  ASSERT_EQ(bumpers.size(), 2u);
  std::vector<bool> pushed(bumpers.size(), false);
  for (int frame = 0; frame < 300; ++frame) {
    rt.Step(kStep);
    for (std::size_t i = 0; i < creatures.size(); ++i) turned[i] = turned[i] || creatures[i]->facingRight;
    for (std::size_t i = 0; i < bumpers.size(); ++i) pushed[i] = pushed[i] || bumpers[i]->cooldownLeft > 0.0f;
  }
  EXPECT_EQ(turned, std::vector<bool>(creatures.size(), true));
  EXPECT_EQ(pushed, std::vector<bool>(bumpers.size(), true));

  auto characters = rt.scene().FindObjectsOfType<SimpleCharacter>();
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters.front()->gameObject().name(), "Player");
  EXPECT_TRUE(characters.front()->grounded);

  // The character starts in the zone of the controls, and its line is on screen.
  auto* manager = engine::DialogueManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->ScriptsInRange().size(), 1u);
  EXPECT_EQ(manager->ScriptsInRange().front()->gameObject().name(), "ControlsZone");
  const auto* line = rt.scene().Find("DialogueLine")->GetComponent<engine::UIText>();
  EXPECT_NE(line->text.find("Space: jump"), std::string::npos);
}

}  // namespace

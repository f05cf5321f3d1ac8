// Headless pictures of the match scenes, checked pixel by pixel: what a player sees, not what the code holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "match/counter.h"
#include "match/kick_charger.h"
#include "match/player_controller.h"
#include "match/round_manager.h"
#include "match/round_state.h"
#include "match/throwable_item.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/input_actions.h"
#include "platform/input_system.h"
#include "platform/particle_burst.h"
#include "platform/render_system.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"
#include "scenes/character_poses.h"
#include "scenes/item_prefab.h"
#include "scenes/match_art.h"
#include "scenes/scene_catalog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The goals' white frame (posts and crossbar).
constexpr engine::Color kGoalFrame{0.90f, 0.91f, 0.93f, 1.0f};

// Compares the colour channels one by one and leaves alpha out. The default tolerance is about
// three levels of 255, so a channel drawn as 200 still matches 197 to 203.
bool Near(engine::Color a, engine::Color b, float tolerance = 0.012f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// The leftmost and rightmost columns holding `color` in the last captured frame; -1 when none does.
std::pair<int, int> ColumnsOf(const engine::RenderSystem& render, engine::Color color) {
  int first = -1;
  int last = -1;
  for (int y = 0; y < render.height(); ++y) {
    for (int x = 0; x < render.width(); ++x) {
      if (!Near(render.PixelAt(x, y), color)) continue;
      // Rows are scanned one after another, so a later row may hold a column further left than the
      // first one found.
      if (first < 0 || x < first) first = x;
      last = std::max(last, x);
    }
  }
  return {first, last};
}

/// The screen box of a world rectangle (centre and half size).
struct ScreenBox {
  int x0, y0, x1, y1;
};

// Projects two opposite corners through the main camera, then sorts them, so the result doesn't
// depend on which way screen y runs. Floor and ceil widen the box outward: edges at 100.3 and
// 140.6 become columns 100 to 141. A scene with a main camera must be loaded, and a box kept
// across frames goes stale if the camera moves.
ScreenBox BoxAround(engine::Vector3 centre, engine::Vector2 half) {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector2 a = camera->WorldToScreenPoint({centre.x - half.x, centre.y + half.y, 0.0f});
  const engine::Vector2 b = camera->WorldToScreenPoint({centre.x + half.x, centre.y - half.y, 0.0f});
  return {static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
          static_cast<int>(std::ceil(std::max(a.x, b.x))), static_cast<int>(std::ceil(std::max(a.y, b.y)))};
}

int CountIn(const engine::RenderSystem& render, ScreenBox box, engine::Color color) {
  int count = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) count += Near(render.PixelAt(x, y), color) ? 1 : 0;
  return count;
}

/// Width and height in pixels of the part of `box` holding `color`.
std::pair<int, int> ExtentIn(const engine::RenderSystem& render, ScreenBox box, engine::Color color) {
  // The limits start crossed, so a box without the colour gives zero rather than a negative size:
  // with columns 10 to 20 and no match, 9 - 20 + 1 is -10, which the final max turns into 0. A
  // single match at 15 gives 1.
  int minX = box.x1, maxX = box.x0 - 1, minY = box.y1, maxY = box.y0 - 1;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x)
      if (Near(render.PixelAt(x, y), color)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  return {std::max(0, maxX - minX + 1), std::max(0, maxY - minY + 1)};
}

// Holds the runtime and the renderer whose last captured frame the tests read. Load comes first,
// since it sets the renderer pointer that Capture uses.
class MatchPictureTest : public ::testing::Test {
 protected:
  void Load(std::string_view scene) {
    scenes::RegisterGameScenes(rt_.scenes());
    ASSERT_TRUE(rt_.LoadSceneNow(std::string(scene)));
    render_ = &engine::RenderSystem::Get();
  }
  void Capture() {
    // The request has to come before the step, because the step draws the frame. Each capture
    // therefore moves the game on by one frame.
    render_->CaptureNextFrame();
    rt_.Step(kFrame);
    ASSERT_TRUE(render_->HasFrame());
  }

  // Injected values stay until changed, so an axis or button a test left set is dropped here
  // before the next test runs.
  void TearDown() override {
    for (auto* p : engine::InputSystem::Get().Players()) p->ClearInjected();
  }

  /// Loads the match and plays up to the first moment the players may act; the first player's character.
  PlayerController& Playing() {
    Load(scenes::kMatchScene);
    RoundManager* round = RoundManager::Instance();
    // Stops at the first Playing frame. The limit of twenty simulated seconds keeps a match that
    // doesn't get there from hanging the run.
    for (int i = 0; i < 60 * 20 && round->State() != static_cast<int>(RoundState::Playing); ++i) rt_.Step(kFrame);
    rt_.RunFor(0.5f, kFrame);  // the uncovering wipe is gone
    PlayerController* first = nullptr;
    // Picks by player id, so the order in which the scene returns its characters doesn't matter.
    for (PlayerController* c : rt_.scene().FindObjectsOfType<PlayerController>())
      if (c->PlayerId() == 0) first = c;
    // An ASSERT can't stand here, since it needs a function returning void.
    EXPECT_NE(first, nullptr);
    return *first;
  }

  engine::Runtime rt_;
  engine::RenderSystem* render_ = nullptr;
};

TEST_F(MatchPictureTest, BothGoalsStayWholeInViewAfterTheAspectChanges) {
  Load(scenes::kMatchScene);
  rt_.RunFor(1.0f, kFrame);
  // From narrow to wide: 4:3, 16:10 and 16:9. The narrowest shows the least width for a given view
  // height, so it's the hardest case for goals at both ends.
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 800}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    render_->SetResolution(width, height);
    Capture();  // the very next frame is framed for the new aspect
    const auto [left, right] = ColumnsOf(*render_, kGoalFrame);
    ASSERT_GE(left, 0) << "no goal in view";
    EXPECT_GT(left, 0) << "the left goal is cut at the picture's edge";
    EXPECT_LT(right, width - 1) << "the right goal is cut at the picture's edge";
    // At a width of 1280 the left goal must start before column 320 and the right one must end
    // beyond column 960, so a camera that shows just one goal fails here.
    EXPECT_LT(left, width / 4) << "the left goal is in view";
    EXPECT_GT(right, width * 3 / 4) << "the right goal is in view";
  }
}

TEST_F(MatchPictureTest, AKickShowsTheFootAndPlaysItsSoundAndParticlesAtTheImpact) {
  PlayerController& c = Playing();
  ASSERT_TRUE(c.kickCharger);
  engine::AudioSource* sound = c.kickCharger->kickSound.Get();
  engine::ParticleBurst* particles = c.kickCharger->kickParticles.Get();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(particles, nullptr);
  const engine::Vector3 at = c.transform().position();
  // The foot swings out on the side the character faces, so the box is mirrored with it.
  const float ahead = c.IsFacingLeft() ? -0.45f : 0.45f;
  const ScreenBox foot = BoxAround({at.x + ahead, at.y - 0.5f, 0.0f}, {0.3f, 0.12f});
  Capture();
  // Something of this colour may already lie in the box, so the checks below compare with this
  // count rather than with zero.
  const int before = CountIn(*render_, foot, match_art::kText);
  EXPECT_FALSE(sound->isPlaying());

  c.KickReaction(1.0f, 1.0f);
  // The extra 0.02 s is a little more than one 60 Hz frame, so the impact event has passed when
  // the checks run.
  rt_.RunFor(scenes::character_poses::kKickImpactTime + 0.02f, kFrame);
  EXPECT_TRUE(sound->isPlaying()) << "the kick's impact event plays its sound";
  EXPECT_GT(particles->AliveCount(), 0) << "and its particles";
  Capture();
  EXPECT_GT(CountIn(*render_, foot, match_art::kText), before + 20) << "the foot swings out";
  rt_.RunFor(0.5f, kFrame);
  Capture();
  EXPECT_LE(CountIn(*render_, foot, match_art::kText), before + 2) << "and comes back";
}

TEST_F(MatchPictureTest, ARunningCharacterStretchesAlongItsRunAndRelaxesToItsShapeWhenItStops) {
  PlayerController& c = Playing();
  const engine::Color team = c.spriteRenderer->color;
  // Computed anew at each call, because the character runs away from where it was first measured.
  auto around = [&] { return BoxAround(c.transform().position(), {1.0f, 1.0f}); };
  engine::Transform* squash = c.transform().Find("Squash");
  ASSERT_NE(squash, nullptr);
  const engine::Vector3 rest = squash->localScale();
  Capture();
  const auto [standingWide, standingTall] = ExtentIn(*render_, around(), team);

  engine::InputPlayer& input = *c.Input();
  input.InjectAxis(engine::InputAction::MoveX, c.IsFacingLeft() ? -1.0f : 1.0f);
  rt_.RunFor(0.4f, kFrame);  // up to running speed
  ASSERT_TRUE(c.IsGrounded());
  Capture();
  const auto [runningWide, runningTall] = ExtentIn(*render_, around(), team);
  const engine::Vector3 running = squash->localScale();
  // A little, not several times: about 8% at running speed.
  EXPECT_GT(running.x, rest.x * 1.04f) << "stretched along the run";
  EXPECT_LT(running.x, rest.x * 1.2f);
  EXPECT_LT(running.y, rest.y * 0.97f) << "and squashed across it";
  EXPECT_GT(runningWide, standingWide) << "the body is drawn wider";
  EXPECT_LT(runningTall, standingTall) << "and lower";

  input.InjectAxis(engine::InputAction::MoveX, 0.0f);
  rt_.RunFor(1.5f, kFrame);
  EXPECT_NEAR(squash->localScale().x, rest.x, 0.01f);
  EXPECT_NEAR(squash->localScale().y, rest.y, 0.01f);
  Capture();
  const auto [stoppedWide, stoppedTall] = ExtentIn(*render_, around(), team);
  // It stops at another spot than it started from, so its edges may round to pixels differently;
  // hence the allowance of one pixel.
  EXPECT_NEAR(stoppedWide, standingWide, 1) << "back to its own shape once it stops";
  EXPECT_NEAR(stoppedTall, standingTall, 1);
}

// Takes one character through the states in turn. The guard, the crate and the stun are cleared
// away before the next phase begins, because a leftover would change its picture, and running
// immunity would change its hit.
TEST_F(MatchPictureTest, StunnedBlockingCarryingAndDefeatedCharactersEachLookTheirPart) {
  PlayerController& c = Playing();
  auto head = [&] { return BoxAround(c.transform().position() + engine::Vector3{0.0f, 0.95f, 0.0f}, {0.6f, 0.35f}); };
  auto front = [&] {
    const engine::Vector3 at = c.transform().position();
    return BoxAround({at.x + (c.IsFacingLeft() ? -0.55f : 0.55f), at.y, 0.0f}, {0.12f, 0.45f});
  };
  auto around = [&] { return BoxAround(c.transform().position(), {1.0f, 1.0f}); };
  const engine::Color team = c.spriteRenderer->color;
  Capture();
  EXPECT_EQ(CountIn(*render_, head(), scenes::character_poses::kStarColor), 0) << "no stars on a fresh character";
  const int frontLight = CountIn(*render_, front(), match_art::kText);
  const auto [standingWide, standingTall] = ExtentIn(*render_, around(), team);
  EXPECT_GT(standingTall, standingWide) << "standing upright";

  // Blocking: the raised guard in front.
  engine::InputPlayer& input = *engine::InputSystem::Get().Players()[0];
  input.InjectButton(engine::InputAction::Block, true);
  rt_.RunFor(0.2f, kFrame);
  Capture();
  EXPECT_GT(CountIn(*render_, front(), match_art::kText), frontLight + 30) << "the block's guard";
  input.InjectButton(engine::InputAction::Block, false);
  rt_.RunFor(0.3f, kFrame);
  Capture();
  EXPECT_LE(CountIn(*render_, front(), match_art::kText), frontLight + 2) << "the guard drops with the block";

  // Carrying: the crate is up in the hands, above the head.
  engine::GameObject& crate = rt_.scene().Instantiate(scenes::ItemPrefab(), c.transform().position());
  auto* item = crate.GetComponent<ThrowableItem>();
  rt_.Step(kFrame);
  c.PickUpOrThrow();
  ASSERT_EQ(c.carriedItem.Get(), item);
  rt_.RunFor(0.2f, kFrame);
  Capture();
  const engine::Color crateColor = item->itemRenderer->color;
  EXPECT_GT(CountIn(*render_, head(), crateColor), 200) << "held above the head";
  EXPECT_GT(item->transform().position().y, c.transform().position().y + 0.6f);
  // Let go before the crate is destroyed, so the character isn't left carrying a destroyed object.
  c.DropItem();
  engine::Destroy(&crate);
  rt_.RunFor(0.3f, kFrame);

  // Stunned: stars circle the head.
  c.TakeHit({0.0f, 0.0f, 0.0f}, 1, false, false);
  ASSERT_EQ(c.State(), PlayerState::Stunned);
  rt_.RunFor(0.3f, kFrame);
  // Checked again after the wait, since a stun that had already ended would make the star count
  // below meaningless.
  ASSERT_EQ(c.State(), PlayerState::Stunned);
  Capture();
  EXPECT_GT(CountIn(*render_, head(), scenes::character_poses::kStarColor), 30) << "a stunned character is dazed";
  for (int i = 0; i < 60 * 4 && c.State() == PlayerState::Stunned; ++i) rt_.Step(kFrame);
  rt_.RunFor(0.1f, kFrame);
  Capture();
  EXPECT_EQ(CountIn(*render_, head(), scenes::character_poses::kStarColor), 0) << "the stars go with the stun";

  // Defeated: lying down.
  for (int i = 0; i < 60 * 3 && c.immunityTimer.IsRunning(); ++i) rt_.Step(kFrame);
  // The loop above waits for the immunity to run out, so that this hit counts; with one hit left
  // it is the one that defeats.
  c.Stats()->SetHitsLeft(1);
  c.TakeHit({0.0f, 0.0f, 0.0f}, 1, false, false);
  ASSERT_EQ(c.State(), PlayerState::Defeated);
  rt_.RunFor(0.6f, kFrame);
  Capture();
  const auto [lyingWide, lyingTall] = ExtentIn(*render_, around(), c.spriteRenderer->color);
  EXPECT_GT(lyingWide, lyingTall) << "a defeated character lies down";
}

}  // namespace

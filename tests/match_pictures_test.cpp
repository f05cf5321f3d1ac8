// Headless pictures of the match scenes, checked pixel by pixel: what a player sees, not what the code holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render_system.h"
#include "platform/runtime.h"
#include "scenes/match_art.h"
#include "scenes/scene_catalog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The goals' white frame (posts and crossbar).
constexpr engine::Color kGoalFrame{0.90f, 0.91f, 0.93f, 1.0f};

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
      if (first < 0 || x < first) first = x;
      last = std::max(last, x);
    }
  }
  return {first, last};
}

class MatchPictureTest : public ::testing::Test {
 protected:
  void Load(std::string_view scene) {
    scenes::RegisterGameScenes(rt_.scenes());
    ASSERT_TRUE(rt_.LoadSceneNow(std::string(scene)));
    render_ = &engine::RenderSystem::Get();
  }
  void Capture() {
    render_->CaptureNextFrame();
    rt_.Step(kFrame);
    ASSERT_TRUE(render_->HasFrame());
  }

  engine::Runtime rt_;
  engine::RenderSystem* render_ = nullptr;
};

TEST_F(MatchPictureTest, BothGoalsStayWholeInViewAfterTheAspectChanges) {
  Load(scenes::kMatchScene);
  rt_.RunFor(1.0f, kFrame);
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 800}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    render_->SetResolution(width, height);
    Capture();  // the very next frame is framed for the new aspect
    const auto [left, right] = ColumnsOf(*render_, kGoalFrame);
    ASSERT_GE(left, 0) << "no goal in view";
    EXPECT_GT(left, 0) << "the left goal is cut at the picture's edge";
    EXPECT_LT(right, width - 1) << "the right goal is cut at the picture's edge";
    EXPECT_LT(left, width / 4) << "the left goal is in view";
    EXPECT_GT(right, width * 3 / 4) << "the right goal is in view";
  }
}

}  // namespace

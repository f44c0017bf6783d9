// Level 1 played in this process with the shipped input, checking the camera on every frame: the
// player's whole body stays in view with room below its feet to see where it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "camera/CameraFollow.h"
#include "core/GameLaunch.h"
#include "core/GameManager.h"
#include "engine/app/Application.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "player/Controller2D.h"
#include "player/Player.h"
#include "support/RunGame.h"

namespace {

constexpr float kRoomBelowFeet = 1.0f;  // units of view kept under the feet, to see the landing
constexpr int kFrames = 2100;
constexpr int kJumpOverThePit = 588;  // the route's first full jump, from flat ground to flat ground

struct Worst {
  float margin = 1e9f;  // smallest distance from the body to an edge of the view (below: minus the room)
  int frame = -1;
  const char* edge = "";
};

TEST(CameraViewTest, TheShippedRouteKeepsThePlayerInViewOnEveryFrame) {
  engine::LaunchOptions options;
  options.headless = true;
  options.fixedDt = 1.0f / 60.0f;
  options.seed = 1;
  options.level = 1;
  options.inputFile = INKBLADE_SCENARIOS "/level1.input";
  options.saveDir = testing_support::TempDir("camera-view") / "save";
  GameLaunch::Prepare(options);
  ASSERT_TRUE(engine::Application::Init(options, INKBLADE_ASSETS, "inkblade"));
  ASSERT_TRUE(GameLaunch::StartPlaying(options));

  Worst worst;
  float jumpStartY = 0, jumpLift = 0;
  int checked = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    engine::Application::RunFrame(*options.fixedDt);
    GameManager* game = GameManager::Instance.get();
    CameraFollow* follow = CameraFollow::Instance.get();
    engine::Camera* camera = engine::Camera::main();
    // Only play is followed: the start screen, a look-point pan and the walk-off after the finish move
    // the camera or the player on purpose.
    if (!game || !game->Player || !follow || !camera || game->State != GameState::Playing ||
        !follow->isFollowing())
      continue;
    if (frame == kJumpOverThePit) jumpStartY = camera->gameObject().position().y;
    if (frame > kJumpOverThePit && frame < kJumpOverThePit + 60)
      jumpLift = std::max(jumpLift, camera->gameObject().position().y - jumpStartY);
    const engine::Rect body = game->Player->controller->boxcollider->bounds();
    const engine::Vec3 centre = camera->gameObject().position();
    const float halfHeight = camera->orthographicSize, halfWidth = camera->HalfWidth();
    const struct {
      float margin;
      const char* edge;
    } edges[] = {{body.min.y - (centre.y - halfHeight) - kRoomBelowFeet, "bottom"},
                 {centre.y + halfHeight - body.max.y, "top"},
                 {body.min.x - (centre.x - halfWidth), "left"},
                 {centre.x + halfWidth - body.max.x, "right"}};
    for (const auto& e : edges)
      if (e.margin < worst.margin) worst = {e.margin, frame, e.edge};
    ++checked;
  }
  const bool finished = GameManager::Instance && GameManager::Instance->State == GameState::Finish;
  engine::Application::Shutdown();

  EXPECT_TRUE(finished) << "the route still reaches the flag";
  EXPECT_GT(checked, 1500) << "most of the run is play";
  EXPECT_GE(worst.margin, 0.f) << "at frame " << worst.frame << " the player is " << -worst.margin
                               << " units past the " << worst.edge << " edge of the view"
                               << (worst.edge[0] == 'b' ? " (counting the room kept below the feet)" : "");
  EXPECT_LT(jumpLift, 0.5f) << "a jump from flat ground to flat ground leaves the camera's height alone";
  std::printf("closest to an edge: %.2f units (%s, frame %d); a full jump lifts the camera %.2f\n",
              worst.margin, worst.edge, worst.frame, jumpLift);
}

}  // namespace

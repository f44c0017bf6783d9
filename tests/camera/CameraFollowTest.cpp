// The level camera: the focus area, limits, look-ahead, zooms, look points, and a dead player.
#include <gtest/gtest.h>

#include "camera/CameraFollow.h"
#include "camera/CameraZones.h"
#include "core/GameManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "player/PlayerScene.h"

using namespace engine;
using player_test::PlayerSceneTest;

// The area spans x -1 to 1 and y 0 to 3: it is centred on the box sideways but rests on the box's
// bottom edge, so its centre is at y 1.5. Only the part of a move that crosses an edge shifts it.
// A box reaching x 1.3 pushes the right edge at 1 by 0.3, and one reaching x -1.5 pushes the left
// edge by -0.5.
TEST(FocusAreaTest, MovesExactlyAsFarAsTheBoxPushesIt) {
  // A 2 x 3 area built around a box standing at x 0 on y 0.
  struct Case {
    Rect box;
    Vec2 shift;
  };
  const Case cases[] = {
      {{{-0.2f, 0.0f}, {0.2f, 1.0f}}, {0, 0}},       // inside: nothing moves
      {{{0.6f, 0.0f}, {1.3f, 1.0f}}, {0.3f, 0}},     // past the right edge by 0.3
      {{{-1.5f, 0.0f}, {-0.8f, 1.0f}}, {-0.5f, 0}},  // past the left edge by 0.5
      {{{-0.2f, -0.4f}, {0.2f, 0.6f}}, {0, -0.4f}},  // below the bottom
      {{{-0.2f, 2.5f}, {0.2f, 3.5f}}, {0, 0.5f}},    // above the top
  };
  for (const auto& c : cases) {
    // Update moves the area, so each case needs a new one to measure from the same start.
    CameraFollow::FocusArea area({{-0.2f, 0}, {0.2f, 1}}, {2, 3});
    EXPECT_FLOAT_EQ(area.bottom, 0);
    EXPECT_FLOAT_EQ(area.top, 3);
    area.Update(c.box);
    // velocity holds the shift of the latest update alone; after a single update it equals the
    // distance the centre has moved.
    EXPECT_NEAR(area.velocity.x, c.shift.x, 1e-5);
    EXPECT_NEAR(area.velocity.y, c.shift.y, 1e-5);
    EXPECT_NEAR(area.centre.x, c.shift.x, 1e-5);
    EXPECT_NEAR(area.centre.y, 1.5f + c.shift.y, 1e-5);
  }
}

// Every test starts one frame into a running level, with the player standing at x 0 and linked to
// the game manager. The limits are wide enough to stay out of the way, and the tests that need
// tighter ones or a zoom set them on top.
class CameraFollowTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    // The floor is long enough for the running tests to stay on it in both directions.
    Floor(-100, 100, 0);
    auto& gmObject = scene().CreateObject("GameManager");
    gm = &gmObject.AddComponent<GameManager>();
    auto& camObject = scene().CreateObject("Main Camera");
    camObject.tag = "MainCamera";
    camObject.SetPosition({0, 3, -10});
    camera = &camObject.AddComponent<Camera>();
    follow = &camObject.AddComponent<CameraFollow>();
    follow->followY = true;
    follow->focusAreaSize = {1, 2};
    follow->lookAheadDstX = 2;
    follow->lookSmoothTimeX = 0.3f;
    follow->limitLeft = -50;
    follow->limitRight = 50;
    follow->limitDown = -20;
    follow->limitUp = 40;
    player = &MakePlayer({0, 0.5f});
    gm->Player = player;
    gm->State = GameState::Playing;
    Frame(dt);
  }
  float CamX() const { return camera->gameObject().position().x; }
  float CamY() const { return camera->gameObject().position().y; }

  GameManager* gm = nullptr;
  Camera* camera = nullptr;
  CameraFollow* follow = nullptr;
  Player* player = nullptr;
};

TEST_F(CameraFollowTest, ThePlayerDrivesTheCamera) {
  EXPECT_TRUE(follow->manualControl);
  player->MoveRight();
  RunFor(1);
  EXPECT_GT(CamX(), 3) << "the camera came along";
  EXPECT_GT(follow->currentLookAheadX, 1) << "looking ahead to the right";
}

TEST_F(CameraFollowTest, LookAheadHoldsWhenInputStopsAndTurnsWithTheTravel) {
  player->MoveRight();
  // Five times the smoothing time of 0.3 s, so the look-ahead has all but settled before it is
  // recorded.
  RunFor(1.5f);
  float ahead = follow->currentLookAheadX;
  player->StopMove();
  RunFor(1);
  // The look-ahead may still creep forward after the stop, so only a fall below the recorded
  // value, beyond a small tolerance, is an error.
  EXPECT_GE(follow->currentLookAheadX, ahead - 1e-4f) << "no easing back while the player faces on";
  player->MoveLeft();
  RunFor(1.5f);
  EXPECT_LT(follow->currentLookAheadX, -1) << "it follows the new direction";
}

TEST_F(CameraFollowTest, LimitsHoldAtAllFourSides) {
  // A tight box replaces the wide limits, and each player position below lies outside one of its
  // sides.
  follow->_min = {-10, -5};
  follow->_max = {10, 15};
  struct Case {
    Vec2 at;
  };
  for (Vec2 at : {Vec2{-40, 0.5f}, Vec2{40, 0.5f}, Vec2{0, -30}, Vec2{0, 35}}) {
    player->gameObject().SetPosition({at.x, at.y, 0});
    // The follow step is called directly, without running frames, so a player placed in mid-air
    // does not fall while the camera settles.
    for (int i = 0; i < 120; ++i) follow->DoFollowPlayer();
    // The limits bind the edges of the view, not its centre, so the centre must stay half a view
    // inside them: half the width sideways, and orthographicSize up and down.
    float half = follow->CameraHalfWidth(), size = camera->orthographicSize;
    EXPECT_GE(CamX(), -10 + half - 1e-3f) << at.x << "," << at.y;
    EXPECT_LE(CamX(), 10 - half + 1e-3f) << at.x << "," << at.y;
    EXPECT_GE(CamY(), -5 + size - 1e-3f) << at.x << "," << at.y;
    EXPECT_LE(CamY(), 15 - size + 1e-3f) << at.x << "," << at.y;
  }
}

TEST_F(CameraFollowTest, WithoutFollowYJumpsNeverMoveTheCameraUp) {
  follow->followY = false;
  float y = CamY();
  player->Jump();
  RunFor(0.8f);
  EXPECT_FLOAT_EQ(CamY(), y);
}

TEST_F(CameraFollowTest, ZoneZoomWinsAndLeavingReturnsToFullSize) {
  float full = camera->orthographicSize;
  follow->zoomSpeed = 3;
  // Both rules want to set the size: the zone asks for 3, the idle rule for 80% of the full size.
  follow->allowAutoZoomIn = true;  // the player idles inside the zone: the zone's size still wins
  follow->timeDelay = 0.5f;
  auto& zone = scene().CreateObject("Zone");
  zone.SetPosition({0, 1, 0});
  zone.AddComponent<BoxCollider2D>().SetSize({4, 4});
  zone.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  zone.AddComponent<ZoomZone>().orthographicSize = 3;
  for (int i = 0; i < 180; ++i) {
    // The zone is a trigger, so physics has to be stepped along with the frames for the player's
    // entry and exit to be noticed.
    Physics::Simulate(dt);
    Frame(dt);
  }
  EXPECT_NEAR(camera->orthographicSize, 3, 0.05f);
  // The zone reaches only from x -2 to 2, so this puts the player well outside it, still idle and
  // still on the floor.
  player->gameObject().SetPosition({20, 0.5f, 0});
  for (int i = 0; i < 120; ++i) {
    Physics::Simulate(dt);
    Frame(dt);
  }
  EXPECT_NEAR(camera->orthographicSize, full * 0.8f, 0.05f) << "outside the zone the idle rule holds again";
}

TEST_F(CameraFollowTest, IdleZoomAfterTheDelay) {
  follow->allowAutoZoomIn = true;
  follow->timeDelay = 1;
  follow->speed = 5;
  float full = camera->orthographicSize;
  // Time for the 1 s idle delay and then for the zoom to ease down to 80%.
  RunFor(3);
  EXPECT_NEAR(camera->orthographicSize, full * 0.8f, 0.05f);
  player->MoveRight();
  RunFor(0.5f);
  EXPECT_NEAR(camera->orthographicSize, full, 0.05f) << "any input returns it to full size";
}

TEST_F(CameraFollowTest, ADeadPlayerNoLongerMovesTheCamera) {
  player->Kill();
  float x = CamX();
  // x 15 is within the camera's limits of -50 to 50, so only the player's death can be what holds
  // the camera still.
  player->gameObject().SetPosition({15, 0.5f, 0});
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(CamX(), x);
}

TEST_F(CameraFollowTest, LookPointRunsOnce) {
  auto& lookObject = scene().CreateObject("LookPoint");
  lookObject.SetPosition({2, 1, 0});
  lookObject.AddComponent<BoxCollider2D>().SetSize({1, 4});
  lookObject.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto& target = scene().CreateObject("Target", &lookObject);
  // The target stands at x 2 + 10 = 12. The trigger begins at x 1.5 and the player is held there,
  // so following him with a look-ahead of 2 could not take the camera past 10.
  target.SetLocalPosition({10, 0, 0});
  auto& look = lookObject.AddComponent<CameraLookPoint>();
  look.targetCameraLook = &target;
  // Limits, player move, gate and music are all switched off, which leaves just the camera's trip
  // to the target and back.
  look.setCameraLimitMin = look.setCameraLimitMax = look.movePlayerToPoint = look.activeGate = false;
  look.changeGameMusic = false;
  look.cameraMoveToSpeed = 2;
  look.cameraMoveBackSpeed = 2;
  Frame(dt);
  player->MoveRight();
  float furthest = 0;
  bool frozenSeen = false;
  for (int i = 0; i < 150; ++i) {
    Physics::Simulate(dt);
    Frame(dt);
    furthest = std::max(furthest, CamX());
    // The hold ends before the loop does, so it is latched while it happens and the released state
    // is checked afterwards.
    frozenSeen = frozenSeen || player->isFrozen();
  }
  EXPECT_TRUE(look.isWorked);
  EXPECT_TRUE(frozenSeen) << "the player is held during the look";
  EXPECT_GT(furthest, 10) << "the camera went to look at the target";
  EXPECT_FALSE(player->isFrozen());
  EXPECT_TRUE(follow->isFollowing());
  // Walking back through it does nothing.
  player->gameObject().SetPosition({0, 0.5f, 0});
  // These frames let physics see the player outside the trigger, so that walking right again is a
  // new entry and not a continued stay.
  for (int i = 0; i < 10; ++i) {
    Physics::Simulate(dt);
    Frame(dt);
  }
  player->MoveRight();
  for (int i = 0; i < 40; ++i) {
    Physics::Simulate(dt);
    Frame(dt);
    // Checked on each frame, because a second look could freeze and release him before the loop
    // ends.
    EXPECT_FALSE(player->isFrozen());
  }
}

// Seeing the player: one detection at a time, the warning icon during the delay, and the rush.
#include <cmath>

#include "core/GameManager.h"
#include "enemies/EnemyScene.h"
#include "player/Player.h"

using namespace engine;
using namespace enemy_test;

namespace {
// Makes a standing enemy with a warning icon and calls DetectPlayer by hand, so each test chooses
// the moment and the delay. A detection shows the icon, waits out the delay, hides the icon and
// then moves the enemy on to walking or rushing. The tests interrupt that sequence with a second
// detection, an attack, a dismissal or a death, and check which outcome wins. The rush tests
// follow the aim with and without a player in the scene.
class DetectionTest : public EnemyTest {
 protected:
  TestEnemy& Watcher(DETECTPLAYER act = DETECTPLAYER::WalkAndCheckAttack) {
    // Must be set before MakeEnemy runs the lambda, which copies this pointer into the enemy.
    // Calling Watcher again replaces it.
    icon = &scene().CreateObject("Icon");
    return MakeEnemy([&](TestEnemy& e) {
      e.startAction = STARTACTION::STAND;
      e.detectPlayerAct = act;
      e.warningIconDetectPlayer = icon;
    });
  }
  SceneObject* icon = nullptr;
};
}  // namespace

TEST_F(DetectionTest, TheIconShowsForTheDelayThenTheEnemyWalks) {
  TestEnemy& e = Watcher();
  EXPECT_FALSE(icon->activeSelf()) << "hidden at the first frame";
  e.DetectPlayer(0.5f);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(e.enemyState, ENEMYSTATE::IDLE);
  // These 15 frames and the one below make the 16 subtracted from the delay. At 60 frames a second
  // about 0.23 s of the 0.5 s is left.
  Frames(15);
  e.DetectPlayer(0);  // already detected: no second sequence
  Frames(1);
  // A second sequence with no delay would have hidden the icon within that one frame.
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(e.enemyState, ENEMYSTATE::IDLE);
  EXPECT_NEAR(SecondsUntil([&] { return !icon->activeSelf(); }), 0.5f - 16 * kFrame, 1.5f * kFrame);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::WALK);
  EXPECT_TRUE(e.isPlayerDetected());
}

TEST_F(DetectionTest, WithNoDelayTheIconFlashesForOneFrame) {
  TestEnemy& e = Watcher();
  e.DetectPlayer(0);
  EXPECT_TRUE(icon->activeSelf());
  Frames(1);
  EXPECT_FALSE(icon->activeSelf());
}

TEST_F(DetectionTest, AnAttackChosenDuringTheDelayIsKept) {
  TestEnemy& e = Watcher();
  e.DetectPlayer(0.2f);
  e.SetEnemyState(ENEMYSTATE::ATTACK);
  // Twenty frames outlast the 0.2 s delay, so its end has passed, and it must not have replaced
  // ATTACK with WALK.
  Frames(20);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::ATTACK);
}

TEST_F(DetectionTest, LosingThePlayerAllowsANewDetection) {
  TestEnemy& e = Watcher();
  e.DetectPlayer(0);
  // Lets the first sequence finish and hide its icon, so the icon seen at the end belongs to the
  // new detection.
  Frames(2);
  e.DismissDetectPlayer();
  EXPECT_FALSE(e.isPlayerDetected());
  e.DetectPlayer(0.3f);
  EXPECT_TRUE(icon->activeSelf());
}

TEST_F(DetectionTest, ARushAimsAtThePlayerAndEndsTheEnemy) {
  TestEnemy& e = Watcher(DETECTPLAYER::RushIntoPlayer);
  ObjectRef body = &e.gameObject();
  e.DetectPlayer(0);
  Frames(1);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::RUSHINTOPLAYER);
  // With no player in the scene the rush aims just above the enemy itself.
  EXPECT_EQ(e.rushIntoPlayerDirection, (Vec2{0, 1}));
  // Watches the ObjectRef, not e, because the enemy is destroyed when the rush runs out after two
  // seconds.
  EXPECT_NEAR(SecondsUntil([&] { return !body; }), 2, 2 * kFrame);
}

TEST_F(DetectionTest, DyingHidesTheIcon) {
  TestEnemy& e = Watcher();
  e.DetectPlayer(1);
  e.TakeDamage(100, {}, nullptr, {});
  // The one-second delay is still running and no frame has passed, so death itself has to hide the
  // icon.
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_FALSE(e.isPlayerDetected());
}

TEST_F(DetectionTest, ARushTurnsTowardThePlayer) {
  auto& game = scene().CreateObject("GameManager").AddComponent<GameManager>();
  auto& hero = scene().CreateObject("Hero");
  hero.SetPosition({-4, 0, 0});
  hero.AddComponent<Controller2D>();
  game.Player = &hero.AddComponent<Player>();
  game.Player->SetEnabled(false);  // holds still where it stands
  TestEnemy& e = Watcher(DETECTPLAYER::RushIntoPlayer);
  ASSERT_TRUE(e.isFacingRight());
  e.DetectPlayer(0);
  Frames(1);
  EXPECT_FALSE(e.isFacingRight());
  // The aim point is half a unit above the player's position. From the origin that is (-4, 0.5),
  // whose length is the root of 16 + 0.25, so the unit direction is about (-0.992, 0.124).
  EXPECT_EQ(e.rushIntoPlayerPoint, (Vec2{-4, 0.5f}));
  EXPECT_NEAR(e.rushIntoPlayerDirection.x, -4 / std::sqrt(16.25f), 1e-5);
  EXPECT_NEAR(e.rushIntoPlayerDirection.y, 0.5f / std::sqrt(16.25f), 1e-5);
}

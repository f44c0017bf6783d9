// What holds a ground enemy: shocks, freezes, the player's time stop; how a body drops out of the level;
// how a swimmer keeps under the surface; the messages of bad data.
#include "enemies/GroundEnemyScene.h"

using namespace engine;
using namespace enemy_test;

namespace {
// Checks what overrides a ground enemy's normal walking and detection. Each test builds a strip of
// ground or water, makes enemies through the shared fixture, applies one influence such as a
// shock, a freeze, a push or death, and compares positions before and after a number of stepped
// frames. Exact equality of x is used where the enemy must not move at all, while heights and
// distances get a tolerance for the frame steps. Where a rule concerns both SmartEnemyGrounded and
// EnemyGrounded, the two kinds are put through the same steps. Tests that loop over cases rebuild
// the world between them.
class GroundStatesTest : public GroundEnemyTest {};
}  // namespace

TEST_F(GroundStatesTest, AShockedEnemyStandsStillAndDoesNotSeeThePlayer) {
  Ground();
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) { GiveEyes(e); });
  e.Shoking(0, nullptr);
  const float x = X(e);
  PlayerAt({3, 0.7f});
  Frames(60);
  EXPECT_EQ(X(e), x);
  EXPECT_FALSE(e.isPlayerDetected());
  EXPECT_EQ(e.enemyEffect, ENEMYEFFECT::SHOKING);
  // The first 60 frames lie inside the shock and frame 130 after it, so the shock must last
  // between 1 s and about 2.2 s for both checks to hold.
  Frames(70);  // the shock is over: it sees the player ahead
  EXPECT_TRUE(e.isPlayerDetected());
}

TEST_F(GroundStatesTest, AFrozenEnemyStopsSidewaysButStillFalls) {
  Ground();
  // It starts 3 units up, so it is still in the air when the freeze comes. A fall of that height
  // takes about 0.4 s under a gravity of 35, well within the 60 frames.
  SmartEnemyGrounded& e = MakeSmart({}, {0, 3});
  Frames(1);
  e.Freeze(nullptr);
  const float x = X(e);
  Frames(60);
  EXPECT_EQ(X(e), x);
  EXPECT_NEAR(Y(e), 0, 0.02f) << "it fell to the ground";
  EXPECT_FALSE(e.anim) << "(no animator in this scene)";
}

TEST_F(GroundStatesTest, WhileThePlayersTimeStopRunsLivingEnemiesHoldAndBodiesFall) {
  Ground();
  SmartEnemyGrounded& walker = MakeSmart([](SmartEnemyGrounded& e) { GiveEyes(e); });
  SmartEnemyGrounded& body =
      MakeSmart([](SmartEnemyGrounded& e) { e.dieBehavior = DIEBEHAVIOR::FALLOUT; }, {5, 0});
  // The body must be dead before the time stop begins, since the stop holds the living only.
  body.TakeDamage(1000, {}, nullptr, {});
  player->isSkillAWorking = true;
  PlayerAt({3, 0.7f});
  const float x = X(walker), bodyY = Y(body);
  Frames(30);
  EXPECT_EQ(X(walker), x);
  EXPECT_FALSE(walker.isPlayerDetected());
  EXPECT_NE(Y(body), bodyY) << "a body goes on falling";
  player->isSkillAWorking = false;
  // With the player still in view, detection returns within two frames once the stop ends, so the
  // hold leaves nothing behind.
  Frames(2);
  EXPECT_TRUE(walker.isPlayerDetected());
}

TEST_F(GroundStatesTest, AFallOutDeathJumpsUpAtEightAndFallsThroughTheFloor) {
  Ground();
  SmartEnemyGrounded& smart = MakeSmart([](SmartEnemyGrounded& e) { e.dieBehavior = DIEBEHAVIOR::FALLOUT; });
  EnemyGrounded& older = MakeGrounded([](EnemyGrounded& e) { e.dieBehavior = DIEBEHAVIOR::FALLOUT; }, {6, 0});
  smart.TakeDamage(1000, {}, nullptr, {});
  older.TakeDamage(1000, {}, nullptr, {});
  // Read before any frame runs, so the upward speed is set by TakeDamage itself and gravity has
  // not yet reduced it.
  EXPECT_FLOAT_EQ(smart.velocity.y, 8);
  EXPECT_FLOAT_EQ(older.velocity.y, 8);
  float peak = 0;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    peak = std::max(peak, Y(smart));
  }
  // The height is v squared over twice the gravity: 64 / 70 is about 0.91. Moving in whole frames
  // misses this a little, hence the tolerance.
  EXPECT_NEAR(peak, 8 * 8 / (2 * 35.f), 0.15f) << "the jump of a body thrown up at 8 under 35";
  EXPECT_LT(Y(smart), -5) << "through the floor";
  EXPECT_LT(Y(older), -5);
}

TEST_F(GroundStatesTest, ASwimmerNeverRisesAboveItsLimit) {
  Box({0, -2}, {12, 4}, "Water", true);  // its surface at y = 0
  // The player is above the surface, so the chase keeps pulling the fish up against its limit.
  PlayerAt({1, 4});
  SmartEnemyGrounded& fish = MakeSmart(
      [](SmartEnemyGrounded& e) {
        e.enemyType = ENEMYTYPE::INWATER;
        e.waterLayer = Mask("Water");
        e.gravity = 0;
        e.startAction = STARTACTION::CHASING;
        e.delayAttackWhenDetectPlayer = 0;
      },
      {-3, -3});
  // The water box is 4 high with its centre at y = -2, so its top is at 0 and the limit lies one
  // unit below it.
  EXPECT_FLOAT_EQ(fish.waterLimitUp, -1);
  float highest = Y(fish);
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    highest = std::max(highest, Y(fish));
  }
  // Checked against the highest point of all 180 frames, so even a brief rise above the limit
  // would show.
  EXPECT_LE(highest, -1 + 1e-4f);
  EXPECT_NEAR(highest, -1, 0.05f) << "it swims right up to the limit";
  EXPECT_GT(X(fish), -2.5f) << "toward the player";
  EXPECT_FALSE(Log::Contains("TO A WATER ZONE"));
}

TEST_F(GroundStatesTest, ASwimmerOutsideTheWaterSaysSoAndStillWorks) {
  Ground();
  SmartEnemyGrounded& fish = MakeSmart([](SmartEnemyGrounded& e) {
    e.enemyType = ENEMYTYPE::INWATER;
    e.waterLayer = Mask("Water");
  });
  EXPECT_TRUE(Log::Contains("YOU NEED PLACE THIS: Smart TO A WATER ZONE"));
  EXPECT_NE(fish.PlacementProblem(), "");
  Frames(30);
  EXPECT_GT(X(fish), 0.5f) << "it patrols all the same";
}

TEST_F(GroundStatesTest, AnAlarmReactionSaysItIsNotSetAndChangesNoSpeed) {
  Ground();
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) {
    e.detectPlayerAct = DETECTPLAYER::Alarm;
    e.walkSpeed = 2;
  });
  // A value unlike walkSpeed, so a reaction that put the walking speed back would be noticed.
  e.moveSpeed = 1.5f;
  e.DetectPlayer(0);
  EXPECT_TRUE(Log::Contains("No set Alarm"));
  EXPECT_FLOAT_EQ(e.moveSpeed, 1.5f);
}

TEST_F(GroundStatesTest, DetectionAndDismissalSetTheSpeeds) {
  Ground();
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) {
    GiveEyes(e);
    e.detectPlayerAct = DETECTPLAYER::RunAndCheckAttack;
    e.dismissDetectPlayerAct = DISMISSDETECTPLAYER::Stand;
    // Farther than the 6 units the sensor reaches. The player is seen at x = 4 and given up at x =
    // 20.
    e.dismissPlayerDistance = 8;
  });
  PlayerAt({4, 0.7f});
  Frames(2);
  ASSERT_TRUE(e.isPlayerDetected());
  EXPECT_FLOAT_EQ(e.moveSpeed, e.runSpeed);
  PlayerAt({20, 0.7f});  // beyond the dismissal distance
  Frames(2);
  EXPECT_FALSE(e.isPlayerDetected());
  EXPECT_FLOAT_EQ(e.moveSpeed, 0);
}

TEST_F(GroundStatesTest, APlayerHiddenOrNotPlayingIsNotChased) {
  Ground();
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) { GiveEyes(e); });
  PlayerAt({3, 0.7f});
  player->PausePlayer(true);
  const float x = X(e);
  Frames(30);
  // The enemy is on patrol, so this shows that the pause stops its ordinary walk as well as the
  // chase.
  EXPECT_EQ(X(e), x) << "no move while the player is not playing";
  EXPECT_FALSE(e.isPlayerDetected());
  player->PausePlayer(false);
  Frames(2);
  ASSERT_TRUE(e.isPlayerDetected());
  // The enemy has already detected the player here, so hiding must end a detection and not only
  // prevent one.
  player->isSkillHidingWorking = true;
  Frames(1);
  EXPECT_FALSE(e.isPlayerDetected());
}

TEST_F(GroundStatesTest, NothingMovesOutsideThePlayingState) {
  Ground();
  SmartEnemyGrounded& smart = MakeSmart();
  EnemyGrounded& older = MakeGrounded({}, {5, 0});
  game->State = GameState::Dead;
  const float a = X(smart), b = X(older);
  Frames(30);
  EXPECT_EQ(X(smart), a);
  EXPECT_EQ(X(older), b);
}

TEST_F(GroundStatesTest, AHitPushesTheEnemyTheWayThePlayerFacesAndStunsIt) {
  Ground();
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) { e.hitBehavior = HITBEHAVIOR::NONE; });
  player->gameObject().SetLocalScale({-1, 1, 1});
  const float x = X(e);
  // The force points right, yet the push goes left: its side comes from the player's facing, set
  // by the scale of -1, and not from the sign of the force.
  e.TakeDamage(10, Vec2{3, 0}, nullptr, Vec3{});
  EXPECT_TRUE(e.isSocking());
  EXPECT_LT(X(e), x) << "pushed left, the way the player looks";
  // The division is cut down to whole frames, so two more are run to be sure the stun is over.
  Frames(int(e.sockingTime / kFrame) + 2);
  EXPECT_FALSE(e.isSocking());
  EXPECT_EQ(e.velocity.y, 0);
}

TEST_F(GroundStatesTest, APushMovesBothKindsOneFrameAtOnceAndAWallStopsIt) {
  struct Case {
    const char* name;
    bool smart, wall;
  } cases[] = {{"smart, open ground", true, false},
               {"smart, at a wall", true, true},
               {"older, open ground", false, false},
               {"older, at a wall", false, true}};
  for (const auto& c : cases) {
    Ground();
    // The enemy's right side is at x = 0.4, so the wall is 0.6 away while the push would carry it
    // a whole unit.
    if (c.wall) Box({1.5f, 1}, {1, 2}, "Ground");  // its left face at x = 1, within the push's reach
    Component* e = nullptr;
    float x = 0;
    if (c.smart) {
      SmartEnemyGrounded& smart = MakeSmart([](SmartEnemyGrounded& e) { e.moveSpeed = 0; });
      x = X(smart);
      // SetForce moves the enemy within the call: 60 units a second for 1/60 s is one unit. No
      // frame may run between this and the checks below, or ordinary movement would mix in.
      smart.SetForce(60, 0);  // a unit in this frame
      EXPECT_EQ(smart.velocity, (Vec3{60, 0, 0})) << c.name;
      e = &smart;
    } else {
      EnemyGrounded& older = MakeGrounded([](EnemyGrounded& e) { e.moveSpeed = 0; });
      x = X(older);
      older.SetForce(60, 0);
      EXPECT_EQ(older.velocity, (Vec3{60, 0, 0})) << c.name;
      e = &older;
    }
    const Controller2D& mover = *e->gameObject().GetComponent<Controller2D>();
    EXPECT_EQ(mover.collisions.right, c.wall) << c.name << ": the push goes through the collision mover";
    EXPECT_NEAR(X(*e), c.wall ? x : x + 60 * kFrame, 1e-4f) << c.name;
    EXPECT_NEAR(Y(*e), 0, 0.02f) << c.name;
    World::Get().Reset();
    SetUp();
  }
}

TEST_F(GroundStatesTest, ADeadSmartEnemyLosesItsCollidersAndAFrozenOneVanishes) {
  Ground();
  SmartEnemyGrounded& e = MakeSmart();
  e.TakeDamage(1000, {}, nullptr, {});
  EXPECT_FALSE(e.gameObject().GetComponent<BoxCollider2D>()->enabled());
  // The collider goes at once, but the object stays active after an ordinary death. Only the
  // frozen enemy below is switched off whole.
  EXPECT_TRUE(e.gameObject().activeSelf());
  SmartEnemyGrounded& frozen = MakeSmart({}, {4, 0});
  frozen.Freeze(nullptr);
  frozen.TakeDamage(1000, {}, nullptr, {});
  EXPECT_FALSE(frozen.gameObject().activeSelf());
}

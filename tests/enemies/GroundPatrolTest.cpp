// Patrols of both ground enemies: turning at the limits, at walls and at ledges after the pause, and an
// enemy that is never to turn.
#include "enemies/GroundEnemyScene.h"

using namespace engine;
using namespace enemy_test;

namespace {
// Follows patrolling enemies over several seconds and checks where they turn and how long they
// pause first. The Turns helper steps the world, adds up the time spent waiting and records a turn
// when the direction changes. Limits, walls and ledges are tested apart by moving the other causes
// out of the way. An enemy that may not turn is followed through its pauses instead.
class PatrolTest : public GroundEnemyTest {};
}  // namespace

TEST_F(PatrolTest, ASmartEnemyTurnsAtItsLimitsAfterThePause) {
  Ground();
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) {
    e.patrolLimitLeft = 2;
    e.patrolLimitRight = 3;
    e.waitingTurn = 0.5f;
  });
  auto turns = Turns(e, 8);
  ASSERT_GE(turns.size(), 3u);
  // The limits count from the starting point at x = 0, and the turn comes about 0.1 beyond them: 3
  // + 0.1 on the right and -2 - 0.1 on the left.
  EXPECT_NEAR(turns[0].x, 3.1f, 0.15f);
  EXPECT_NEAR(turns[1].x, -2.1f, 0.15f);
  EXPECT_NEAR(turns[2].x, 3.1f, 0.15f);
  for (const Turn& t : turns) EXPECT_NEAR(t.waited, 0.5f, 2 * kFrame);
  EXPECT_FALSE(e.isFacingRight() == (e._direction.x < 0)) << "it faces the way it walks";
}

TEST_F(PatrolTest, WallsAndLedgesTurnBothKindsOfEnemy) {
  struct Case {
    const char* name;
    bool wall, smart;
  } cases[] = {{"smart at a wall", true, true},
               {"smart at a ledge", false, true},
               {"older at a wall", true, false},
               {"older at a ledge", false, false}};
  for (const auto& c : cases) {
    if (c.wall) {
      Ground();
      Box({2.5f, 1}, {1, 2}, "Ground");  // its left face at x = 2
    } else {
      // The ground ends at x = 2, where the wall's face stands in the other case, so both kinds of
      // obstacle share the same expected range.
      Ground(-30, 2);
    }
    std::vector<Turn> turns;
    if (c.smart) {
      // A limit of 20 is out of reach in three seconds, so only the wall or the ledge can cause
      // the turn.
      SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) { e.patrolLimitRight = 20; });
      turns = Turns(e, 3);
      EXPECT_NEAR(Y(e), 0, 0.02f) << c.name << ": it stays on the ground";
    } else {
      EnemyGrounded& e = MakeGrounded([](EnemyGrounded& e) { e.localLimitRight = 20; });
      turns = Turns(e, 3);
      EXPECT_NEAR(Y(e), 0, 0.02f) << c.name << ": it stays on the ground";
    }
    ASSERT_FALSE(turns.empty()) << c.name;
    EXPECT_GT(turns[0].x, 1.2f) << c.name;
    // The enemy is 0.8 wide, so its right side reaches x = 2 when its centre is at 1.6, inside the
    // range checked.
    EXPECT_LT(turns[0].x, 2.0f) << c.name;
    EXPECT_NEAR(turns[0].waited, 0.5f, 2 * kFrame) << c.name;
    World::Get().Reset();
    SetUp();
  }
}

TEST_F(PatrolTest, AnEnemyAllowedToFallWalksOffTheLedge) {
  Ground(-30, 2);
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) {
    e.patrolLimitRight = 20;
    e.canBeFallDown = true;
  });
  Frames(120);
  EXPECT_LT(Y(e), -3);
}

TEST_F(PatrolTest, AnEnemyThatMayNotTurnWaitsAtItsLimitForever) {
  Ground();
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) {
    e.patrolLimitRight = 1;
    e.useFlipToLookAtPlayer = false;
  });
  int pauses = 0;
  bool wasWaiting = false;
  for (int i = 0; i < 5 * 60; ++i) {
    Frames(1);
    // Counts only the frame on which a wait begins, so a pause that lasts many frames counts once.
    if (e.isWaiting && !wasWaiting) ++pauses;
    wasWaiting = e.isWaiting;
  }
  EXPECT_TRUE(e.isFacingRight());
  EXPECT_EQ(e._direction, (Vec2{1, 0}));
  EXPECT_GT(pauses, 3) << "it waits again and again";
  EXPECT_LT(X(e), 1.4f) << "at the same spot";
  EXPECT_GT(X(e), 1.0f);
  // Nor does it turn toward a player behind it.
  e.SetAllowLookAtPlayer(true);
  PlayerAt({-5, 0.7f});
  Frames(30);
  EXPECT_TRUE(e.isFacingRight());
}

// A walker standing on a block the player bumps from below is crushed, whatever its health: the bumped
// block is the falling block of the walkers' rule.
#include <gtest/gtest.h>

#include "GroundEnemyScene.h"
#include "world/Block.h"

using namespace engine;
using enemy_test::GroundEnemyTest;

TEST_F(GroundEnemyTest, AWalkerOnABumpedBlockDiesWhateverItsHealth) {
  Ground();
  auto& stone = Box({0, 0.5f}, {1, 1}, "Ground");
  auto& top = scene().CreateObject("SpawnPoint", &stone);
  top.SetLocalPosition({0, 0.8f, 0});
  auto& block = stone.AddComponent<Block>();
  block.maxHit = 2;
  block.spawnPoint = &top;
  EnemyGrounded& walker = MakeGrounded([](EnemyGrounded& e) { e.health = 100000; }, {0, 1});
  Frames(2);
  ASSERT_FALSE(walker.isDead());
  ASSERT_GT(walker.currentHealth, 10000) << "more than the bump's blow";
  block.BoxHit();
  EXPECT_TRUE(walker.isDead());
}

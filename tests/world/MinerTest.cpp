// Mines: one that looks for targets blows within a tenth of a second of one coming near, and its blast
// gives every target inside the radius the same damage.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/object/Pool.h"
#include "world/Miner.h"

using namespace engine;
using namespace hazard_test;

namespace {

class MinerTest : public HazardTest {
 protected:
  /// A mine, inactive until the test has set it up (it arms itself as it becomes active).
  Miner& Mine(Vec2 at) {
    auto& o = scene().CreateObject("Mine");
    o.SetActive(false);
    o.SetPosition({at.x, at.y, 0});
    auto& mine = o.AddComponent<Miner>();
    mine.autoCheckPlayer = true;
    mine.targetLayer = LayerMask::Of(kTargets);
    mine.playEarthQuake = false;
    mine.ExplosionFX = {Make({{"name", "Blast"}}, "Blast")};
    return mine;
  }
};

TEST_F(MinerTest, BlowsSoonAfterATargetComesNearAndHurtsAllInRangeAlike) {
  Miner& mine = Mine({0, 0});
  const ObjectTemplate* blast = mine.ExplosionFX.front();
  Ref<Miner> alive(&mine);
  HitCounter& walker = Target({6, 0});  // will walk in
  HitCounter& near = Target({3.5f, 0});
  HitCounter& far = Target({-4.5f, 1});
  HitCounter& outside = Target({0, 8});
  mine.gameObject().SetActive(true);
  RunFor(0.5f);
  ASSERT_TRUE(alive) << "nothing within the check radius yet";

  walker.gameObject().SetPosition({1.5f, 0, 0});
  float waited = RunUntil([&] { return !alive; }, 1);
  EXPECT_LE(waited, 0.1f + dt);
  for (HitCounter* hit : {&walker, &near, &far}) {
    EXPECT_EQ(hit->hits, 1);
    EXPECT_EQ(hit->total, 100) << "the same damage at any distance";
  }
  EXPECT_EQ(outside.hits, 0);
  EXPECT_EQ(Pool::Count(*blast), 1) << "its blast effect came from the pool";
}

TEST_F(MinerTest, AHitFromAnythingButItselfSetsItOff) {
  Miner& mine = Mine({0, 0});
  mine.autoCheckPlayer = false;
  Ref<Miner> alive(&mine);
  HitCounter& target = Target({1, 0});
  mine.gameObject().SetActive(true);
  Frames(2, dt);
  mine.TakeDamage(10, {0, 0}, &mine.gameObject(), {0, 0, 0});
  Frames(1, dt);
  ASSERT_TRUE(alive);
  mine.TakeDamage(10, {0, 0}, &target.gameObject(), {0, 0, 0});
  Frames(1, dt);
  EXPECT_FALSE(alive);
  EXPECT_EQ(target.hits, 1);
}

TEST_F(MinerTest, TwoMinesInEachOthersBlastBlowOnceEach) {
  Miner& a = Mine({0, 0});
  Miner& b = Mine({1, 0});
  for (Miner* m : {&a, &b}) {
    m->autoCheckPlayer = false;
    m->gameObject().SetLayer(kTargets);
    m->gameObject().AddComponent<BoxCollider2D>().SetSize({0.4f, 0.4f});
  }
  HitCounter& target = Target({0.5f, 2});
  a.gameObject().SetActive(true);
  b.gameObject().SetActive(true);
  Frames(1, dt);
  a.Init(true, 40, 5);
  Frames(1, dt);
  EXPECT_EQ(target.hits, 2) << "one blast each";
  EXPECT_EQ(target.total, 140);
}

}  // namespace

// The chaser's run out and back, and lines drawn through a path's points.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/render/LineRenderer.h"
#include "world/DrawLineHelper.h"
#include "world/SimpleChasePlayer.h"

using namespace engine;
using namespace hazard_test;

namespace {

// The run out covers 5.5 units at speed 6, about 0.92 s. The run back goes from 5.5 to 0.5, 5
// units or about 0.83 s.
TEST_F(HazardTest, ChaserRunsToItsEndTurnsAndVanishesAtHome) {
  StartRun();
  auto& o = scene().CreateObject("Chaser");
  // Kept inactive until its end and speed are set, so that it starts with both in place.
  o.SetActive(false);
  // The end is a child and would ride along with the chaser, so the timing holds only if its
  // starting position is what counts.
  auto& end = scene().CreateObject("End", &o);
  end.SetPosition({6, 0, 0});
  auto& chaser = o.AddComponent<SimpleChasePlayer>();
  chaser.endPoint = &end;
  chaser.speed = 6;
  o.SetActive(true);
  float out = RunUntil([&] { return chaser.isMovingBack; }, 3);
  EXPECT_NEAR(out, 5.5f / 6, 2 * dt) << "it turns half a unit before its end";
  EXPECT_LT(chaser.speed, 0);
  float back = RunUntil([&] { return !o.activeSelf(); }, 3);
  EXPECT_NEAR(back, 5.f / 6, 2 * dt) << "and vanishes half a unit before home";

  o.SetActive(true);
  RunFor(0.3f);
  // Called in the middle of a run, it must both hide the chaser and put it back at 0.
  chaser.IOnRespawn();
  EXPECT_FALSE(o.activeSelf());
  EXPECT_FLOAT_EQ(o.position().x, 0);
}

TEST_F(HazardTest, LineRunsThroughThePathsActivePointsTowardsTheViewer) {
  auto& o = scene().CreateObject("Rope");
  auto& paths = scene().CreateObject("Paths", &o);
  for (float x : {0.f, 2.f, 4.f}) scene().CreateObject("P", &paths).SetPosition({x, 1, 0});
  // The middle point is skipped, so the line has two points and its second lies at x 4, not 2.
  paths.children()[1]->SetActive(false);
  auto& helper = o.AddComponent<DrawLineHelper>();
  helper.Paths = &paths;
  helper.updateOnPlay = true;
  Frame(dt);
  // The test adds no line renderer; the helper has to provide it.
  auto* line = o.GetComponent<LineRenderer>();
  ASSERT_TRUE(line);
  ASSERT_EQ(line->points.size(), 2u);
  EXPECT_FLOAT_EQ(line->points[1].x, 4);
  EXPECT_FLOAT_EQ(line->points[1].z, -0.1f);

  paths.children()[2]->SetPosition({5, 2, 0});
  Frame(dt);
  EXPECT_FLOAT_EQ(line->points[1].x, 5) << "it follows moving points";
  paths.children()[2]->SetActive(false);
  Frame(dt);
  EXPECT_TRUE(line->points.empty()) << "one point is no line";
}

}  // namespace

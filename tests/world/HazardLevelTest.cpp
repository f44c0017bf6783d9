// The hazard fixture level played headless: every hazard loads without a complaint, and walking in
// sets off the mine and the spear row.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunGame.h"

using namespace testing_support;

TEST(HazardLevelTest, WalkingInSetsOffTheMineAndTheSpears) {
  auto dir = TempDir("hazard-level");
  { std::ofstream(dir / "right.input") << "10 D Right down\n"; }
  auto run = RunGame(
      {"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--map",
       INKBLADE_FIXTURES "/levels/hazards.tmj", "--frames", "400", "--input", (dir / "right.input").string()},
      dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const auto& line : run.state["log"]) EXPECT_EQ(line.dump().find("rror"), std::string::npos) << line;
  const auto& hazards = run.state["hazards"];
  EXPECT_EQ(hazards["mines"], 0) << "the mine blew";
  EXPECT_EQ(hazards["spearTrapsFired"], 1);
  ASSERT_EQ(hazards["fallingBlocks"].size(), 1u);
  EXPECT_EQ(hazards["fallingBlocks"][0]["isWorked"], false) << "the run ends at the laser, far from it";
  EXPECT_EQ(hazards["triggersWoken"], 0);
  EXPECT_GE(run.state["saved"]["Attempt"].get<int>(), 1) << "the laser ends the run";
}

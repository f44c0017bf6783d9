// A level holding one of every pickup, played headless by walking through it to the flag: everything is
// taken, each gift lands in the saved progress once, and the magnet fetches the coins hung out of reach.
#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"

namespace {

TEST(ItemsLevelTest, WalkingThroughTakesEveryPickupOnce) {
  const auto dir = testing_support::TempDir("items-level");
  auto run = testing_support::RunGame(
      {"--headless", "--fixed-dt", "0.016666", "--seed", "1", "--map", INKBLADE_FIXTURES "/levels/items.tmj",
       "--input", INKBLADE_FIXTURES "/levels/items.input", "--frames", "1000"},
      dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& items = run.state["items"];
  const auto& saved = run.state["saved"];
  EXPECT_EQ(run.state["game"]["state"], "Finish");
  EXPECT_EQ(items["coinsLeft"], 0) << "the five high coins came down to the magnet";
  EXPECT_EQ(items["otherItemsLeft"], 0);
  EXPECT_EQ(items["scrollsLeft"], 0);
  EXPECT_TRUE(items["scrollsSaved"].empty()) << "a map opened by name records no level's scrolls";
  EXPECT_EQ(saved["Coins"], 100 + 10 + 100) << "the start, ten coins and the scroll's";
  EXPECT_EQ(saved["SaveLives"], 3 + 1) << "the scroll's life";
  EXPECT_EQ(saved["Bullets"], 1 + 3) << "the free dart of the 3 s spent with none, then the dart bundle";
  EXPECT_EQ(saved["storeGod"], 3) << "the god item is set to store its charges";
  EXPECT_EQ(run.state["game"]["isHasKey"], true);
}

}  // namespace

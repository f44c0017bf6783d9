// Level 1 played headless: the shipped input file finishes it, and a run into the ink pit continues at
// the last checkpoint. Every run skips the opening talk (Pause presses the panel's Skip) as the shipped
// input does.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {
// Plays level 1 headless with different key scripts and checks the final state and the saved
// progress. The scripts share one timeline: the start screen ends at frame 120, the opening talk
// follows, and a Pause press skips it, at frame 124 in most runs. Keys pressed before, during or
// after these points show whether a held direction is kept until play starts. The stop frame given
// to With decides which moment is checked, so script frames and stop frames have to be changed
// together.
const std::string kSkipTheTalk = "124 Pause down\n126 Pause up\n";
const std::vector<std::string> kHeadless = {"--headless", "--fixed-dt", "0.0166667", "--seed",
                                            "1",          "--level",    "1"};

// Appends to a copy, so the shared base arguments stay the same for the next test.
std::vector<std::string> With(std::vector<std::string> extra) {
  auto args = kHeadless;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}
}  // namespace

TEST(Level1Test, TheShippedInputFinishesTheLevel) {
  auto dir = TempDir("level1");
  auto run = RunGame(With({"--frames", "2100", "--input", INKBLADE_SCENARIOS "/level1.input"}), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& game = run.state["game"];
  EXPECT_EQ(game["state"], "Finish");
  EXPECT_EQ(run.state["saved"]["LevelHighest"], 2) << "finishing the highest level opens the next";
  EXPECT_EQ(game["player"]["health"], game["player"]["maxHealth"]) << "the route takes no hit";
  // Read with a default of 0, because the save may have no such entry when nobody has died.
  EXPECT_EQ(run.state["saved"].value("Attempt", 0), 0) << "and no death";
  EXPECT_GT(game["currentCheckpoint"][0].get<float>(), 100.f) << "the last checkpoint was reached";
}

TEST(Level1Test, RunningIntoTheSpikesHurtsOnce) {
  auto dir = TempDir("level1-spikes");
  // The shipped route up to the plateau, without the jump over its spikes.
  std::ifstream route(INKBLADE_SCENARIOS "/level1.input");
  std::ofstream input(dir / "spikes.input");
  for (std::string line; std::getline(route, line);) {
    // Blank lines and comments must be skipped first: std::stoi throws when a line does not start
    // with a number. On the others it reads the frame and stops at the space.
    if (line.empty() || line[0] == '#') continue;
    int frame = std::stoi(line);
    // Later releases are dropped along with the later presses, so a key that is down at frame 940
    // stays down to the end, which carries the player into the spikes and on past them.
    if (frame < 940) input << line << "\n";
  }
  // Flushes the script to disk; the stream is still in scope when the program opens the file.
  input.close();
  auto run = RunGame(With({"--frames", "1030", "--input", (dir / "spikes.input").string()}), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& player = run.state["game"]["player"];
  EXPECT_EQ(run.state["game"]["state"], "Playing");
  // 100 - 35 = 65; a second hit would leave 30.
  EXPECT_EQ(player["health"], 65) << "one hit of 35; the blink kept off the rest";
  EXPECT_GT(player["position"][0].get<float>(), 79.f) << "and the run went on past them";
}

TEST(Level1Test, DyingInThePitContinuesAtTheCheckpoint) {
  auto dir = TempDir("level1-pit");
  // The direction is never released, so the player runs into the pit without a jump. The key is
  // still down when the run stops at frame 800, so the position bound below belongs to that frame.
  std::ofstream(dir / "pit.input") << kSkipTheTalk << "130 D Right down\n";
  auto run = RunGame(With({"--frames", "800", "--input", (dir / "pit.input").string()}), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& game = run.state["game"];
  EXPECT_EQ(run.state["saved"]["Attempt"], 1);
  EXPECT_EQ(run.state["saved"]["SaveLives"], 2) << "a saved life paid for the continue";
  EXPECT_EQ(game["state"], "Playing");
  EXPECT_TRUE(game["player"]["isPlaying"].get<bool>());
  EXPECT_FALSE(game["player"]["isDead"].get<bool>());
  EXPECT_EQ(game["player"]["health"], game["player"]["maxHealth"]);
  EXPECT_LT(game["player"]["position"][0].get<float>(), 10.f)
      << "back near the start point, the only checkpoint reached";
}

TEST(Level1Test, LettingGoWhileDeadStandsThePlayerStillAfterTheRespawn) {
  auto dir = TempDir("level1-runaway");
  // The same run as the one into the pit, except that the key goes up at frame 660, between the
  // death and the respawn. A direction remembered from before the death would show as speed at
  // frame 800.
  std::ofstream(dir / "runaway.input") << kSkipTheTalk << "130 D Right down\n660 D Right up\n";
  auto run = RunGame(With({"--frames", "800", "--input", (dir / "runaway.input").string()}), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& game = run.state["game"];
  EXPECT_EQ(run.state["saved"]["Attempt"], 1) << "one death in the pit, released while dead";
  EXPECT_EQ(game["state"], "Playing");
  EXPECT_NEAR(game["player"]["velocity"][0].get<float>(), 0.f, 0.01f) << "no key is held, so nobody runs";
  EXPECT_LT(game["player"]["position"][0].get<float>(), 10.f) << "it stays at the checkpoint";
}

TEST(Level1Test, ADirectionHeldThroughTheStartScreenRunsWhenPlayStarts) {
  auto dir = TempDir("level1-held");
  // The key goes down at frame 60, halfway through the start screen, and no second press follows,
  // so movement can come only from the key still being held.
  std::ofstream(dir / "held.input") << "60 D Right down\n" << kSkipTheTalk;
  auto run = RunGame(With({"--frames", "300", "--input", (dir / "held.input").string()}), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& player = run.state["game"]["player"];
  EXPECT_GT(player["position"][0].get<float>(), 10.f) << "the start screen ends at frame 120, the talk at 124";
  EXPECT_GT(player["velocity"][0].get<float>(), 5.f);
}

TEST(Level1Test, ADirectionHeldThroughTheOpeningTalkRunsWhenItEnds) {
  auto dir = TempDir("level1-held-talk");
  // Pressed at 122, after the start screen but within the talk, which this script leaves open
  // until 150.
  std::ofstream(dir / "held.input") << "122 D Right down\n150 Pause down\n152 Pause up\n";
  // The same script is run twice: stopped at 149, just before the skip, to show that the player is
  // held, and at 220 to show that it runs.
  auto held = RunGame(With({"--frames", "149", "--input", (dir / "held.input").string()}), dir);
  ASSERT_EQ(held.exitCode, 0) << held.output;
  EXPECT_TRUE(held.state["dialogue"]["conversation"]["working"]);
  EXPECT_LT(held.state["game"]["player"]["position"][0].get<float>(), 3.5f) << "the talk holds the player";
  auto run = RunGame(With({"--frames", "220", "--input", (dir / "held.input").string()}), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["game"]["state"], "Playing");
  EXPECT_GT(run.state["game"]["player"]["velocity"][0].get<float>(), 5.f) << "the key still held counts";
}

TEST(Level1Test, APracticeDummyByTheRouteChangesNothing) {
  auto dir = TempDir("level1-dummy");
  // The arguments are written out because this run names a map file where the shared ones name a
  // level; step, seed, script and length match the shipped run, so the dummy is the difference
  // under test.
  auto run = RunGame({"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--map",
                      INKBLADE_FIXTURES "/levels/level1_with_dummy.tmj", "--frames", "2100", "--input",
                      INKBLADE_SCENARIOS "/level1.input"},
                     dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["game"]["state"], "Finish");
  // "rror" matches both "Error" and "error", and searching the dumped entry covers its other
  // fields as well as the text.
  for (const auto& line : run.state["log"]) EXPECT_EQ(line.dump().find("rror"), std::string::npos) << line;
}

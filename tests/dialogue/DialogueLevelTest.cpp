// The level with each way the game talks, played headless: the opening conversation holds the player
// until skipped, the elder says both his lines on a walk past with two presses of down (or two taps of the
// touch next-line button), and the jump sign is read on the way.
#include <gtest/gtest.h>

#include <fstream>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

std::vector<std::string> Args(const std::filesystem::path& input, int frames) {
  return {"--headless", "--fixed-dt", "0.0166667", "--seed",   "1",
          "--map",      INKBLADE_FIXTURES "/levels/dialogue.tmj",  "--frames", std::to_string(frames),
          "--input",    input.string()};
}

TEST(DialogueLevelTest, TheOpeningTalkHoldsThePlayerUntilSkipped) {
  auto dir = TempDir("dialogue-level-held");
  std::ofstream(dir / "held.input") << "150 D Right down\n";
  auto run = RunGame(Args(dir / "held.input", 300), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.state["dialogue"]["conversation"]["working"]);
  EXPECT_LT(run.state["game"]["player"]["position"][0].get<float>(), 4.f) << "the player stands still";
}

TEST(DialogueLevelTest, AWalkPastTheElderAndTheSign) {
  auto dir = TempDir("dialogue-level-walk");
  std::ofstream(dir / "walk.input") << "200 pointer 560 238 down\n202 pointer 560 238 up\n"  // Skip
                                       "230 D Right down\n330 D Right up\n"
                                       "340 D Down down\n342 D Down up\n400 D Down down\n402 D Down up\n"
                                       "500 D Right down\n600 D Right up\n";
  auto run = RunGame(Args(dir / "walk.input", 640), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& talk = run.state["dialogue"];
  EXPECT_FALSE(talk["inDialogue"]);
  EXPECT_FALSE(talk["conversation"]["working"]);
  EXPECT_EQ(talk["conversationsFinished"], 1);
  EXPECT_TRUE(talk["characters"]["Elder"]["finished"]) << talk.dump();
  EXPECT_EQ(talk["signsNear"], nlohmann::json::array({"JumpSign"})) << talk.dump();
}

TEST(DialogueLevelTest, TheTouchNextLineButtonTakesTheElderThroughHisLines) {
  auto dir = TempDir("dialogue-level-next-button");
  // Skip by touch (so the touch buttons show), walk to the elder, then tap the next-line button that
  // stands where the action buttons were, bottom right.
  const std::string walk = "200 pointer 560 238 down\n202 pointer 560 238 up\n230 D Right down\n330 D Right up\n";
  const std::string taps = "340 pointer 1170 610 down\n342 pointer 1170 610 up\n"
                           "400 pointer 1170 610 down\n402 pointer 1170 610 up\n";
  std::ofstream(dir / "walk.input") << walk;
  std::ofstream(dir / "taps.input") << walk << taps;
  auto untouched = RunGame(Args(dir / "walk.input", 460), dir);
  ASSERT_EQ(untouched.exitCode, 0) << untouched.output;
  EXPECT_TRUE(untouched.state["dialogue"]["inDialogue"]) << "the elder waits on his first line";
  auto run = RunGame(Args(dir / "taps.input", 460), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& talk = run.state["dialogue"];
  EXPECT_FALSE(talk["inDialogue"]);
  EXPECT_TRUE(talk["characters"]["Elder"]["finished"]) << talk.dump();
}

}  // namespace

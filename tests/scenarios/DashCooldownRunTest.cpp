// Level 7 played headless by keyboard: L does nothing before the level's sign has shown the dash button;
// then it dashes, a second L before the button has recharged (1.5 s in the level scene) is refused, and
// after it, L dashes again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunGame.h"

namespace {

testing_support::GameRun RunLevel7(const std::string& name, const std::string& presses, int frames) {
  const auto dir = testing_support::TempDir(name);
  const auto input = dir / "dashes.input";
  std::ofstream(input) << "130 D Right down\n" << presses;
  return testing_support::RunGame({"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--level", "7",
                                   "--input", input.string(), "--frames", std::to_string(frames)},
                                  dir);
}

std::string Dash(int frame) {
  return std::to_string(frame) + " Dash down\n" + std::to_string(frame + 4) + " Dash up\n";
}

TEST(DashCooldownRunTest, TheDashKeyWaitsForTheSignThatShowsTheDashButton) {
  auto run = RunLevel7("dash-before-sign", Dash(150), 153);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["skills"]["isDogging"], false);
}

struct SecondDash {
  const char* name;
  int afterFrames;  // frames from the first dash to the second
  bool dashes;
};

TEST(DashCooldownRunTest, AKeyboardDashWithinTheCooldownIsRefused) {
  const SecondDash cases[] = {{"0.75 s later", 45, false}, {"1.6 s later", 96, true}};
  for (const SecondDash& c : cases) {
    SCOPED_TRACE(c.name);
    const int first = 336, second = first + c.afterFrames;  // past the sign, before the first beam
    auto run = RunLevel7("dash-cooldown", Dash(first) + Dash(second), second + 3);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["game"]["state"], "Playing");
    EXPECT_EQ(run.state["skills"]["isDogging"], c.dashes);
  }
}

}  // namespace

// The program's command line: help, bad arguments and a plain headless run.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

TEST(CommandLineTest, HelpAndBadArguments) {
  auto dir = TempDir("cli");
  auto help = RunGame({"--help"}, dir, false);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--screenshot-at"), std::string::npos);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--frames", "many"}, "--frames wants a whole number"},
      {{"--fixed-dt", "0"}, "--fixed-dt wants seconds"},
      {{"--screenshot-at", "shot.png"}, "--screenshot-at wants FRAME:FILE.png"},
      {{"--level", "0"}, "--level wants a level number"},
      {{"--save-dir", (dir / "save").string(), "--level"}, "--level needs a value"},
      {{"--jump-higher"}, "unknown argument '--jump-higher'"},
  };
  for (const auto& c : cases) {
    auto run = RunGame(c.args, dir, false);
    EXPECT_NE(run.exitCode, 0) << c.message;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

TEST(CommandLineTest, BadInputFileNamesTheLine) {
  auto dir = TempDir("cli-input");
  std::ofstream(dir / "bad.input") << "10 Jump down\n20 Jump sideways\n";
  auto run = RunGame({"--headless", "--frames", "5", "--input", (dir / "bad.input").string()}, dir);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("bad.input:2"), std::string::npos) << run.output;
}

TEST(CommandLineTest, HeadlessRunWritesItsState) {
  auto dir = TempDir("cli-run");
  auto run = RunGame(
      {"--headless", "--fixed-dt", "0.0166667", "--seed", "3", "--frames", "30", "--level", "1"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.state.is_object()) << run.output;
  EXPECT_EQ(run.state["frame"], 30);
  EXPECT_EQ(run.state["scene"], "Playing");
  EXPECT_TRUE(run.state["saved"].is_object());
  EXPECT_TRUE(run.state["log"].is_array());
}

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
    std::string message;
  };
  const Case cases[] = {
      {{"--frames", "many"}, "--frames wants a whole number"},
      {{"--frames", "2147483648"}, "--frames wants a whole number from 0 to 100000000, got '2147483648'"},
      {{"--frames", "-1"}, "--frames wants a whole number from 0 to 100000000"},
      {{"--seed", "18446744073709551616"}, "--seed wants a whole number from 0 to 18446744073709551615"},
      {{"--fixed-dt", "0"}, "--fixed-dt wants a number from 0.0001 to 1, got '0'"},
      {{"--fixed-dt", "1e-45"}, "--fixed-dt wants a number from 0.0001 to 1, got '1e-45'"},
      {{"--fixed-dt", "nan"}, "--fixed-dt wants a number from 0.0001 to 1"},
      {{"--screenshot-at", "shot.png"}, "--screenshot-at wants FRAME:FILE.png"},
      {{"--screenshot-at", "4294967306:x.png"},
       "--screenshot-at FRAME wants a whole number from 0 to 99999999"},
      {{"--frames", "10", "--screenshot-at", ("10:" + (dir / "x.png").string())},
       "the run stops after 10 frames (the last is frame 9)"},
      {{"--screenshot-at", "1:" + (dir / "no" / "x.png").string()}, "x.png': its folder does not exist"},
      {{"--screenshot-at", "1:" + dir.string()}, "is a folder, not a file"},
      {{"--state-out", (dir / "no" / "end.json").string()}, "--state-out '"},
      {{"--input", dir.string()}, "--input '" + dir.string() + "': is a folder, not a file"},
      {{"--input", (dir / "none.input").string()}, "none.input': no such file"},
      {{"--map", (dir / "none.tmj").string()}, "--map '"},
      {{"--data-dir", (dir / "missing").string()}, "missing': no such folder"},
      {{"--data-dir", (dir / "output.txt").string()}, "output.txt': is not a folder"},
      {{"--save-dir", (dir / "output.txt").string()}, "--save-dir '"},
      {{"--level", "0"}, "--level wants a whole number from 1 to 100000"},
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

TEST(CommandLineTest, AHeadlessRunThatCannotWriteItsOutputsFails) {
  auto dir = TempDir("cli-unwritable");
  // The folder exists, so the command line is accepted; writing into it fails.
  auto run = RunGame(
      {"--headless", "--fixed-dt", "0.0166667", "--frames", "3", "--screenshot-at", "1:/proc/shot.png"}, dir);
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("could not write the screenshot /proc/shot.png"), std::string::npos)
      << run.output;
  run = RunGame({"--headless", "--fixed-dt", "0.0166667", "--frames", "3", "--state-out", "/proc/end.json"},
                dir, false);
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("cannot write the state file '/proc/end.json'"), std::string::npos) << run.output;
}

TEST(CommandLineTest, CheckLevelsReportsALevelNumberTooLargeToRead) {
  auto dir = TempDir("cli-check");
  std::filesystem::create_directories(dir / "data/LevelMap/Final Level");
  std::ofstream(dir / "data/LevelMap/Final Level/Level Map 99999999999.tmj") << "{}";
  auto run = RunGame({"--check-levels", "--data-dir", (dir / "data").string()}, dir, false);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Level Map 99999999999.tmj: level numbers run from 1 to 100000"),
            std::string::npos)
      << run.output;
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

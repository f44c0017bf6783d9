// The program's command line: help, bad arguments, levels and input files that cannot be used, map files
// given by path, and a plain headless run.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

// Starts the program with chosen arguments and checks its exit code together with a piece of the
// text it printed. Each test works in a temporary folder of its own, where it first writes the
// input files, maps or data folders its arguments name. The map tests build on WriteLevelCopy,
// which copies level 1 with another tileset path and, if asked, edited objects. Refusals must give
// both a failing exit code and a message that tells the user what to correct, so a change of
// wording in the program has to be matched here.
TEST(CommandLineTest, HelpAndBadArguments) {
  auto dir = TempDir("cli");
  auto help = RunGame({"--help"}, dir, false);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--screenshot-at"), std::string::npos);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The numeric rows sit at or just past a limit. 2147483648 is one more than a signed 32-bit int
  // holds and 18446744073709551616 is 2^64, one past the largest 64-bit seed. 4294967306 is 2^32 +
  // 10, which would become a believable frame 10 if cut to 32 bits. 1e-45 is above zero yet far
  // below 0.0001, and nan compares false with both ends of a range, so a plain "too small or too
  // large" test would let it pass. Ten frames are numbered 0 to 9, so a screenshot at frame 10
  // could not be taken.
  const Case cases[] = {
      {{"--frames", "many"}, "--frames wants a whole number"},
      {{"--frames", "2147483648"}, "--frames wants a whole number from 0 to 100000000, got '2147483648'"},
      {{"--frames", "-1"}, "--frames wants a whole number from 0 to 100000000"},
      {{"--seed", "18446744073709551616"}, "--seed wants a whole number from 0 to 18446744073709551615"},
      {{"--fixed-dt", "0"}, "--fixed-dt wants a number from 0.0001 to 1, got '0'"},
      {{"--fixed-dt", "1e-45"}, "--fixed-dt wants a number from 0.0001 to 1, got '1e-45'"},
      {{"--fixed-dt", "nan"}, "--fixed-dt wants a number from 0.0001 to 1"},
      {{"--screenshot-at", "shot.png"}, "--screenshot-at wants FRAME:FILE.png"},
      {{"--screen", "wide"}, "--screen wants WIDTHxHEIGHT, got 'wide'"},
      {{"--screen", "100x720"}, "--screen WIDTH wants a whole number from 320 to 7680, got '100'"},
      {{"--screen", "960x"}, "--screen HEIGHT wants a whole number from 240 to 4320"},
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
  // The rows share one folder. Those that name output.txt need it to be there as an ordinary file,
  // to stand where a folder is wanted; the "no" and "missing" folders must stay absent. Messages
  // are matched as substrings, so a row may hold just the part that does not depend on the
  // temporary path.
  for (const auto& c : cases) {
    auto run = RunGame(c.args, dir, false);
    EXPECT_NE(run.exitCode, 0) << c.message;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

TEST(CommandLineTest, BadInputFileNamesTheLine) {
  auto dir = TempDir("cli-input");
  // The first line is valid, so the reported number 2 shows that the reader counts lines and does
  // not just name the first.
  std::ofstream(dir / "bad.input") << "10 Jump down\n20 Jump sideways\n";
  auto run = RunGame({"--headless", "--frames", "5", "--input", (dir / "bad.input").string()}, dir);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("bad.input:2"), std::string::npos) << run.output;
}

TEST(CommandLineTest, AnUnknownActionInTheInputFileNamesTheLineAndTheActions) {
  auto dir = TempDir("cli-action");
  std::ofstream(dir / "typo.input") << "10 Jump down\n20 Right down\n";
  auto run = RunGame({"--headless", "--frames", "5", "--input", (dir / "typo.input").string()}, dir);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("typo.input:2: unknown action 'Right'; the actions are 'Melee', 'Jump'"),
            std::string::npos)
      << run.output;
  // Checked apart from the start of the list, so actions may be added between without breaking the
  // test; this name also contains a space.
  EXPECT_NE(run.output.find("'D Right'"), std::string::npos) << run.output;
}

TEST(CommandLineTest, ALevelThatDoesNotExistIsRefused) {
  auto dir = TempDir("cli-level");
  auto run = RunGame({"--headless", "--frames", "5", "--level", "99"}, dir);
  EXPECT_NE(run.exitCode, 0) << "a scripted run of nothing fails";
  // The text stops before the highest level number, so adding levels does not break the match.
  EXPECT_NE(run.output.find("there is no level 99 that can be played (levels 1 to "), std::string::npos)
      << run.output;
}

namespace {
// Level 1 copied to `dir` as `name` with its tileset named `tileset`; `change` edits its objects.
void WriteLevelCopy(const std::filesystem::path& dir, const std::string& name, const std::string& tileset,
                    void (*change)(nlohmann::json& objects) = nullptr) {
  std::ifstream in(INKBLADE_ASSETS "/LevelMap/Final Level/Level Map 1.tmj");
  auto map = nlohmann::json::parse(in);
  // The copy is written outside the assets folder, so the caller decides how the tileset is
  // reached, whether by an absolute path or one relative to the copy.
  map["tilesets"][0]["source"] = tileset;
  // The edit is called once for each object layer and may therefore meet a layer without the
  // objects it looks for; tile layers are left as they are.
  for (auto& layer : map["layers"])
    if (change && layer["type"] == "objectgroup") change(layer["objects"]);
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // test starts the program on it.
  std::ofstream(dir / name) << map.dump();
}
}  // namespace

TEST(CommandLineTest, AMapFileIsFoundFromTheCurrentFolderAndMayUseTheGamesTileset) {
  auto dir = TempDir("cli-map");
  WriteLevelCopy(dir, "mine.tmj", INKBLADE_ASSETS "/tilesets/ground.tsj");
  std::ofstream(dir / "skip.input") << "124 Pause down\n126 Pause up\n";  // Skip on level 1's opening talk
  // Both spellings are relative, so the program has to run with the temporary folder as its
  // current folder. The tileset lies outside the map's folder, among the game's assets, and must
  // still be accepted.
  for (const char* written : {"mine.tmj", "./mine.tmj"}) {
    SCOPED_TRACE(written);
    auto play = RunGame({"--headless", "--frames", "200", "--map", written, "--input", (dir / "skip.input").string()},
                        dir, true, true, dir);
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(play.state["game"]["state"], "Playing") << play.output;
    auto check = RunGame({"--check-levels", "--map", written}, dir, false, true, dir);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("levels: all good"), std::string::npos) << check.output;
  }
}

TEST(CommandLineTest, TheCheckerReportsWhatWouldSpoilPlay) {
  auto dir = TempDir("cli-check");
  WriteLevelCopy(dir, "spoilt.tmj", INKBLADE_ASSETS "/tilesets/ground.tsj", [](nlohmann::json& objects) {
    // Object positions in the map file are in pixels with y running down from the top, so tile 46
    // is x = 46 * 32 = 1472, and a height counted from the ground has to be subtracted from the
    // row count: (24 - 12 - 3) * 32 = 288.
    constexpr int kTile = 32, kRows = 24;
    for (auto it = objects.begin(); it != objects.end();) {
      if ((*it)["name"] == "StartPoint") {
        // Erasing invalidates the iterator; the returned one already points at the next object, so
        // the loop continues without the increment, which would skip that object.
        it = objects.erase(it);
        continue;
      }
      if ((*it)["name"] == "Checkpoint" && (*it)["x"] == 50 * kTile) (*it)["x"] = 46 * kTile;  // over the ink
      if ((*it)["name"] == "ZoomZone") {  // at the top of the shaft
        (*it)["x"] = 86 * kTile;
        (*it)["y"] = (kRows - 12 - 3) * kTile;
      }
      ++it;
    }
  });
  auto run = RunGame({"--check-levels", "--map", "spoilt.tmj"}, dir, false, true, dir);
  EXPECT_NE(run.exitCode, 0);
  // The zoom zone's message is matched in two pieces because its position and height stand between
  // them.
  for (const char* problem :
       {"spoilt.tmj: no object tagged \"StartPoint\"",
        "spoilt.tmj: checkpoint 'Checkpoint' at (46.5, 4.0) continues the player at (46.5, 1.0), inside a "
        "dead zone",
        "spoilt.tmj: zoom zone 'ZoomZone' at ", "below its top, but zoomed in the view shows only 4.6"})
    EXPECT_NE(run.output.find(problem), std::string::npos) << problem << "\n" << run.output;
}

TEST(CommandLineTest, AFileOutsideTheAllowedFoldersIsRefusedWithTheWayOut) {
  auto dir = TempDir("cli-outside");
  std::filesystem::create_directories(dir / "maps");
  // From the maps folder this path leads to a sibling folder, outside the map's own. That folder
  // is not created here, so the expected message also shows that the refusal is about the location
  // and not about a missing file.
  WriteLevelCopy(dir / "maps", "mine.tmj", "../tiles/ground.tsj");
  auto run = RunGame({"--check-levels", "--map", (dir / "maps" / "mine.tmj").string()}, dir, false);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("'../tiles/ground.tsj' points outside the allowed folders ("), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find((dir / "maps").string()), std::string::npos) << "the map's own folder is allowed";
  EXPECT_NE(run.output.find("add a folder with --data-dir"), std::string::npos) << run.output;
}

TEST(CommandLineTest, AHeadlessRunThatCannotWriteItsOutputsFails) {
  auto dir = TempDir("cli-unwritable");
  // The folder exists, so the command line is accepted; writing into it fails.
  auto run = RunGame(
      {"--headless", "--fixed-dt", "0.0166667", "--frames", "3", "--screenshot-at", "1:/proc/shot.png"}, dir);
  // /proc is a folder on Linux in which ordinary files cannot be created, even by root, so the
  // write fails whoever runs the test.
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("could not write the screenshot /proc/shot.png"), std::string::npos)
      << run.output;
  run = RunGame({"--headless", "--fixed-dt", "0.0166667", "--frames", "3", "--state-out", "/proc/end.json"},
                dir, false);
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("cannot write the state file '/proc/end.json'"), std::string::npos) << run.output;
}

TEST(CommandLineTest, CheckLevelsReportsALevelNumberTooLargeToRead) {
  auto dir = TempDir("cli-check-number");
  std::filesystem::create_directories(dir / "data/LevelMap/Final Level");
  // The file name alone carries the fault, hence the empty object as content. 99999999999 does not
  // fit in 32 bits, so it must be reported and neither wrapped to another level nor passed over.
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
  // Stops here if no state was written, as the checks below would have nothing to read.
  ASSERT_TRUE(run.state.is_object()) << run.output;
  // This is the number of frames run, not the index of the last one, which would be 29.
  EXPECT_EQ(run.state["frame"], 30);
  EXPECT_EQ(run.state["scene"], "Playing");
  EXPECT_TRUE(run.state["saved"].is_object());
  EXPECT_TRUE(run.state["log"].is_array());
}

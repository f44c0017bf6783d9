// Recording and replaying runs: a recorded run replays to the same end, an edited input drifts at the
// check after the edit, --replay-update rewrites the checks, bad replays are refused by line, and replays
// never touch a player's saved progress.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/RunGame.h"

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

namespace {
namespace fs = std::filesystem;

// A multiple of 60 (25 * 60), so that the last check falls on the very last frame.
constexpr int kRecordedFrames = 1500;

// A file that can't be opened reads as an empty string, which the callers' comparisons then fail
// on.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the game is started on it.
void WriteAll(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

// Changes only the first match. A missing `from` fails the test but hands the text back as it was,
// so an edit that no longer fits the recording can't pass unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The text without its check lines.
std::string WithoutChecks(const std::string& text) {
  // Kept lines all get a newline, even a last one that had none; callers pass both sides of a
  // comparison through here, so that evens out.
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("# check ", 0) != 0) out += line + "\n";
  return out;
}

// "# check FRAME HASH X Y" of `frame`, as "X,Y".
std::string CheckedPosition(const std::string& text, int frame) {
  // The space after the number matters: without it, a search for frame 90 would also find frame
  // 900. A frame with no check gives "?".
  const std::string prefix = "# check " + std::to_string(frame) + " ";
  const auto at = text.find(prefix);
  if (at == std::string::npos) return "?";
  // Takes the rest of the line after the prefix. For "# check 960 H X Y" the prefix is 12
  // characters long, which leaves "H X Y"; the hash is read only to step over it.
  std::istringstream words(text.substr(at + prefix.size(), text.find('\n', at) - at - prefix.size()));
  std::string hash, x, y;
  words >> hash >> x >> y;
  return x + "," + y;
}

// Width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const fs::path& file) {
  const std::string bytes = ReadAll(file);
  if (bytes.size() < 24) return {0, 0};
  auto word = [&](std::size_t at) {
    int value = 0;
    // PNG stores its numbers with the highest byte first: 0, 0, 3, 192 gives 3 * 256 + 192 = 960.
    // The cast keeps bytes above 127 from turning negative. The width starts at byte 16 and the
    // height at byte 20, hence the minimum of 24 bytes.
    for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {word(16), word(20)};
}

// Level 1's shipped route, recorded headless once for every test here.
class ReplayTest : public ::testing::Test {
 protected:
  // A failure here doesn't stop the tests, so those that use `text` first assert that the
  // recording run ended with 0. The run has a folder of its own, which must exist before RunGame
  // puts its output there.
  static void SetUpTestSuite() {
    dir = TempDir("replay");
    fs::create_directories(dir / "record");
    recorded = RunGame({"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--level", "1", "--input",
                        INKBLADE_SCENARIOS "/level1.input", "--frames", std::to_string(kRecordedFrames),
                        "--record", (dir / "run.replay").string()},
                       dir / "record");
    text = ReadAll(dir / "run.replay");
  }

  // Plays `replayText` (written to a file of its own) with `extra` arguments.
  static GameRun Replay(const std::string& name, const std::string& replayText,
                        std::vector<std::string> extra = {}) {
    // The folder also holds the save that RunGame adds, so a name used twice within the suite
    // would start the second replay from the first one's progress.
    const fs::path runDir = dir / name;
    fs::create_directories(runDir);
    WriteAll(runDir / "run.replay", replayText);
    std::vector<std::string> args = {"--headless", "--replay", (runDir / "run.replay").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args, runDir);
  }

  // Static because gtest makes a new fixture object for each test, while the recording is shared
  // by them all. Tests edit copies of `text`, never the text itself.
  static inline fs::path dir;
  static inline GameRun recorded;
  static inline std::string text;
};

TEST_F(ReplayTest, ARecordedRunReplaysToTheSameEnd) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  // Only the label of the version is matched; its value is left open.
  EXPECT_EQ(text.rfind("# inkblade replay\n# version: ", 0), 0u) << text;
  for (const char* setting : {"\n# level: 1\n", "\n# seed: 1\n", "\n# fixed-dt: 0.0166667\n",
                              "\n# screen: 1280x720\n", "\n# no-ads: false\n", "\n# saved: {}\n"})
    EXPECT_NE(text.find(setting), std::string::npos) << setting;
  EXPECT_NE(text.find("\n130 D Right down\n"), std::string::npos);
  EXPECT_NE(text.find("\n# check 1500 "), std::string::npos) << "every 60 frames up to the end";

  // The header alone sets the level, seed and frame time; --frames given wins over the replay's end.
  auto sameLength = Replay("same-length", text, {"--frames", std::to_string(kRecordedFrames)});
  ASSERT_EQ(sameLength.exitCode, 0) << sameLength.output;
  EXPECT_EQ(sameLength.state["frame"], kRecordedFrames);
  EXPECT_EQ(sameLength.state["game"], recorded.state["game"]);
  EXPECT_EQ(sameLength.state["saved"], recorded.state["saved"]);

  // With no --frames the replay runs on for 60 frames after the recording, 1500 + 60 = 1560, and
  // must not report a drift on the way.
  auto withTail = Replay("tail", text);
  ASSERT_EQ(withTail.exitCode, 0) << withTail.output;
  EXPECT_EQ(withTail.state["frame"], kRecordedFrames + 60) << "the recording's end and a short tail";
  EXPECT_EQ(withTail.output.find("drifted"), std::string::npos) << withTail.output;
}

TEST_F(ReplayTest, AnEditedInputLineDriftsAtTheNextCheck) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    // The first multiple of 60 after the edited frame: 948 gives 960, 130 gives 180 and 1346 gives
    // 1380. The checks before it still hold, as the input up to there is unchanged.
    int driftsAt;
  };
  const Case cases[] = {
      {"jump later", "\n948 Jump down\n", "\n951 Jump down\n", 960},
      {"never start running", "\n130 D Right down\n", "\n", 180},
      {"a jump left out", "\n1346 Jump down\n", "\n", 1380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = Replay(c.name, Replace(text, c.from, c.to));
    EXPECT_NE(run.exitCode, 0);
    // The expected position comes from the recording's own check line. The text stops at "got",
    // because where the edited run ends up isn't known here.
    const std::string expected = "replay drifted at frame " + std::to_string(c.driftsAt) + ": expected " +
                                 CheckedPosition(text, c.driftsAt) + " got ";
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    EXPECT_EQ(run.state["frame"], c.driftsAt) << "the replay stops where it drifted";
  }
}

TEST_F(ReplayTest, ReplayUpdateRewritesOnlyTheChecks) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const fs::path runDir = dir / "update";
  fs::create_directories(runDir);
  const fs::path file = runDir / "run.replay";
  // The same edit that makes a plain replay drift at 960; with --replay-update the run must end
  // with 0 instead.
  const std::string edited = Replace(text, "\n948 Jump down\n", "\n951 Jump down\n");
  WriteAll(file, edited);
  auto update = RunGame({"--headless", "--replay", file.string(), "--replay-update"}, runDir);
  ASSERT_EQ(update.exitCode, 0) << update.output;
  EXPECT_EQ(update.state["frame"], kRecordedFrames) << "an update runs just the recording's length";
  const std::string updated = ReadAll(file);
  // Header and input lines must come through the rewrite as they were, the moved jump included.
  EXPECT_EQ(WithoutChecks(updated), WithoutChecks(edited));
  EXPECT_NE(updated, edited) << "the check of frame 960 changed";
  // Frame 900 lies before the edit at 948, so its position must be the recorded one even after the
  // rewrite.
  EXPECT_EQ(CheckedPosition(updated, 900), CheckedPosition(text, 900));

  // From fresh progress, as the update ran: the update's run saved the coins it took.
  auto replay =
      RunGame({"--headless", "--replay", file.string(), "--save-dir", (runDir / "fresh").string()}, runDir);
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
}

TEST_F(ReplayTest, BadReplaysAndOptionsAreRefused) {
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const fs::path runDir = dir / "bad";
  fs::create_directories(runDir);
  const std::string good = (dir / "run.replay").string();
  const std::string bad = (runDir / "bad.replay").string();
  WriteAll(bad, Replace(text, "\n# seed: 1\n", "\n# seed 1\n"));
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--replay", bad}, bad + ":4: a header line is '# key: value'"},
      {{"--replay", (runDir / "missing.replay").string()}, "missing.replay"},
      {{"--replay-update"}, "--replay-update needs --replay FILE"},
      {{"--replay", good, "--input", INKBLADE_SCENARIOS "/level1.input"}, "leave out --input"},
      {{"--replay", good, "--record", (runDir / "again.replay").string()}, "cannot be used together"},
  };
  for (const Case& c : cases) {
    auto args = c.args;
    args.insert(args.begin(), "--headless");
    auto run = RunGame(args, runDir, false);
    // RunGame gives -1 for a crash, so asking for exactly 2 tells a refusal from a game that fell
    // over.
    EXPECT_EQ(run.exitCode, 2) << c.message << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.message << "\n" << run.output;
  }
}

TEST_F(ReplayTest, TheScreenAndNoAdsOfARecordingPlayBackFromItsHeader) {
  // A tablet's 4:3 screen with no ads, recorded; replayed with no flags, it plays on that screen without ads.
  const fs::path runDir = dir / "screen-no-ads";
  fs::create_directories(runDir / "record");
  const fs::path file = runDir / "tablet.replay";
  auto tablet =
      RunGame({"--headless", "--seed", "1", "--level", "1", "--input", INKBLADE_SCENARIOS "/level1.input",
               "--frames", "900", "--screen", "960x720", "--no-ads", "--record", file.string()},
              runDir / "record");
  ASSERT_EQ(tablet.exitCode, 0) << tablet.output;
  const std::string recording = ReadAll(file);
  for (const char* setting : {"\n# screen: 960x720\n", "\n# no-ads: true\n"})
    EXPECT_NE(recording.find(setting), std::string::npos) << setting << "\n" << recording;

  // The second case shows that the header made the difference: without its two lines the same
  // input plays at 1280x720 with ads on.
  struct Case {
    const char* name;
    std::string replay;
    bool adsOn;
    std::pair<int, int> screen;
  } cases[] = {
      {"as recorded", recording, false, {960, 720}},
      {"header lines taken out",
       Replace(Replace(recording, "# screen: 960x720\n", ""), "# no-ads: true\n", ""),
       true,
       {1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shot = runDir / (std::string(c.name) + ".png");
    // --frames 900 stops the replay at the recording's length, without the 60 frame tail, and the
    // shot is taken one frame before that end.
    auto run = Replay(c.name, c.replay, {"--frames", "900", "--screenshot-at", "899:" + shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.state["ads"]["on"], c.adsOn);
    EXPECT_EQ(PngSize(shot), c.screen);
    // Only the case played under the recorded settings is held to the recorded end state.
    if (c.adsOn) continue;
    EXPECT_EQ(run.state["game"], tablet.state["game"]) << "the same run, frame for frame";
  }
}

TEST_F(ReplayTest, ReplaysStartFromTheRecordedProgressAndLeaveTheRealOneAlone) {
  // A player who died once in the pit (one attempt, a saved life spent) records a run.
  const fs::path runDir = dir / "progress";
  fs::create_directories(runDir);
  const std::string save = (runDir / "save").string();
  // Right is never let go and no jump follows, so the player walks on into the pit.
  WriteAll(runDir / "pit.input", "124 Pause down\n126 Pause up\n130 D Right down\n");  // past the talk
  auto died = RunGame({"--headless", "--level", "1", "--frames", "800", "--input",
                       (runDir / "pit.input").string(), "--save-dir", save},
                      runDir);
  ASSERT_EQ(died.exitCode, 0) << died.output;
  // The rest of the test rests on this: with untouched progress, a replay that ignored the header
  // would look just like one that used it.
  ASSERT_EQ(died.state["saved"]["Attempt"], 1);
  const fs::path file = runDir / "second.replay";
  // Runs on the same save folder, so the recording starts from the progress the death left behind.
  auto second = RunGame({"--headless", "--level", "1", "--frames", "400", "--input",
                         INKBLADE_SCENARIOS "/level1.input", "--record", file.string(), "--save-dir", save},
                        runDir);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(ReadAll(file).find("\"Attempt\":1"), std::string::npos) << "the header holds the progress";

  // Replayed with no save folder: from the recorded progress, in memory, writing nothing of the player's.
  const fs::path home = runDir / "data";
  // RunGame hands the child this process's environment. As it is also told to add no save folder,
  // progress written by the replay would land under `home`, where the last check looks. The
  // variable is taken away again before an assertion can leave the test, so later runs don't
  // inherit it.
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  auto replay = RunGame({"--headless", "--replay", file.string(), "--frames", "400"}, runDir, true, false);
  unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(replay.state["saved"], second.state["saved"]);
  EXPECT_EQ(replay.state["game"], second.state["game"]);
  EXPECT_FALSE(fs::exists(home / "inkblade")) << "the replay wrote no progress";
}

}  // namespace

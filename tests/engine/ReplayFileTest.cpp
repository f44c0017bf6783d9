// Replay files: the header, the checks and their rewriting; the settings a header gives a run; the state
// hash the checks hold; the fixed steps a window simulates in.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/FixedStepClock.h"
#include "engine/app/ReplayFile.h"
#include "engine/app/ReplaySettings.h"
#include "engine/app/StateHash.h"

namespace engine {
namespace {

constexpr const char* kReplay = R"(# inkblade replay
# version: 0.1
# level: 1
# seed: 7
#
# the start screen takes 2 s
130 D Right down
# check 60 00000000000000aa 3.000 4.000
# check 120 00000000000000bb 3.000 4.000
# over the pit
188 Jump down
200 Jump up
# check 180 00000000000000cc 9.500 4.000
# then on to the flag
)";

std::optional<ReplayFile> Parse(const std::string& text, std::string& error) {
  return ReplayFile::Parse(text, "run.replay", error);
}

TEST(ReplayFileTest, ReadsHeaderChecksAndWhereTheRunEnded) {
  std::string error;
  auto replay = Parse(kReplay, error);
  ASSERT_TRUE(replay) << error;
  ASSERT_EQ(replay->Settings().size(), 3u);
  EXPECT_EQ(replay->Settings()[1].key, "level");
  EXPECT_EQ(replay->Settings()[1].value, "1");
  EXPECT_EQ(replay->Settings()[1].line, 3);
  ASSERT_TRUE(replay->Find("seed"));
  EXPECT_EQ(replay->Find("seed")->value, "7");
  EXPECT_FALSE(replay->Find("map"));
  ASSERT_EQ(replay->Checks().size(), 3u);
  EXPECT_EQ(replay->Checks()[2].frame, 180);
  EXPECT_EQ(replay->Checks()[2].hash, 0xccu);
  EXPECT_EQ(replay->Checks()[2].position, (Vec2{9.5f, 4}));
  EXPECT_EQ(replay->Checks()[2].line, 13);
  // An input needs its own frame to run, so the end is one past it: 200 + 1 = 201, which beats the
  // check at 180.
  EXPECT_EQ(replay->EndFrame(), 201) << "the last input (frame 200) is later than the last check";

  // No bare '#' here: the first input ends the header as well. The input at frame 5 asks for 6
  // frames and the check for 60, so the later check decides the end.
  auto checksLast = Parse("# x replay\n5 Jump down\n# check 60 1 0 0\n", error);
  ASSERT_TRUE(checksLast) << error;
  EXPECT_EQ(checksLast->EndFrame(), 60);
  EXPECT_TRUE(checksLast->Settings().empty());
}

TEST(ReplayFileTest, RefusesBadFilesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each expected text is only the start of the message, so a row may stop before the part that
  // quotes the line. The hash 11112222333344445 has 17 hex digits, one more than 64 bits can hold.
  const Case cases[] = {
      {"10 Jump down\n", "run.replay:1: not a replay"},
      {"# level 1 from start to flag\n10 Jump down\n", "run.replay:1: not a replay"},
      {"# x replay\n# level 1\n",
       "run.replay:2: a header line is '# key: value' (key in lower case), got '# level 1'"},
      {"# x replay\n# Seed: 1\n", "run.replay:2: a header line is '# key: value'"},
      {"# x replay\n# seed: 1\n# level: 2\n# seed: 3\n",
       "run.replay:4: 'seed' is set twice (first on line 2)"},
      {"# x replay\n#\n# check 60 abc\n",
       "run.replay:3: a check line is '# check FRAME HASH X Y', got '# check 60 abc'"},
      {"# x replay\n\n# check 60 xyz 1 2\n", "run.replay:3: a check line is"},
      {"# x replay\n# check 60 11112222333344445 1 2\n", "run.replay:2: a check line is"},
      {"# x replay\n# check 120 1 0 0\n# check 60 2 0 0\n",
       "run.replay:3: the check of frame 60 comes after the check of frame 120"},
      {"# x replay\n#\n10 Jump sideways\n", "run.replay:3: expected 'down' or 'up'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Parse(c.text, error));
    // Searching backwards from position 0 can match only at position 0, which makes this a
    // starts-with test.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(ReplayFileTest, NewChecksGoBeforeTheInputOfTheirFrameAndItsComments) {
  std::string error;
  auto replay = Parse(kReplay, error);
  ASSERT_TRUE(replay) << error;
  // These replace the old checks at 60, 120 and 180, which must all vanish from the text. Frame
  // 188 has an input of its own, and frame 240 lies past the last input. The trailing 0 is the
  // line number, which has no meaning for a check that was not read from a file.
  const std::vector<ReplayFile::Check> checks = {
      {60, 0x1, {3, 4}, 0}, {120, 0x2, {3, 4}, 0}, {188, 0x3, {10, 4.25f}, 0}, {240, 0x4, {12, 4}, 0}};
  // Checks 60 and 120 land above the comment that belongs to the input of frame 130, and check 188
  // above '# over the pit', so a comment stays attached to its input. Check 240 has no input after
  // it and goes to the very end. Hashes are padded to 16 digits and positions written with three
  // decimals.
  EXPECT_EQ(replay->WithChecks(checks), R"(# inkblade replay
# version: 0.1
# level: 1
# seed: 7
#
# check 60 0000000000000001 3.000 4.000
# check 120 0000000000000002 3.000 4.000
# the start screen takes 2 s
130 D Right down
# check 188 0000000000000003 10.000 4.250
# over the pit
188 Jump down
200 Jump up
# then on to the flag
# check 240 0000000000000004 12.000 4.000
)");
}

TEST(ReplaySettingsTest, TheHeaderFillsWhatTheCommandLineLeftOpen) {
  std::string error;
  auto replay =
      Parse("# x replay\n# version: 0.1\n# level: 3\n# seed: 9\n# fixed-dt: 0.02\n# saved: {\"Coins\": 5}\n",
            error);
  ASSERT_TRUE(replay) << error;
  // Nothing is set here, so every value read below must have come from the header.
  LaunchOptions open;
  ASSERT_TRUE(ReplaySettings::Apply(*replay, "run.replay", open, error)) << error;
  EXPECT_EQ(open.level, 3);
  EXPECT_EQ(open.seed, 9u);
  EXPECT_EQ(open.fixedDt, 0.02f);

  LaunchOptions given;
  // Map and level both choose what to play, so a given map must also keep the recorded level out,
  // though the level itself was left open. The seed is decided separately, and fixedDt, which was
  // not given, is still filled in.
  given.map = "mine.tmj";
  given.seed = 1;
  ASSERT_TRUE(ReplaySettings::Apply(*replay, "run.replay", given, error)) << error;
  EXPECT_FALSE(given.level) << "a map given on the command line wins over the recorded level";
  EXPECT_EQ(given.seed, 1u);
  EXPECT_EQ(given.fixedDt, 0.02f);

  // The saved values are fetched by a call of their own, which has no way to report an error.
  // Apply has already refused a malformed 'saved' line by then.
  const auto saved = ReplaySettings::SavedAtStart(*replay);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].first, "Coins");
  EXPECT_EQ(saved[0].second, SaveValue(5));
}

// A round trip: Record turns the options into settings, FormatHeader writes them as text, Parse
// reads that text and Apply fills empty options from it. An option that changes a run but is
// missing from any of these steps would make a replay drift from its recording.
TEST(ReplaySettingsTest, EverySettingThatChangesTheRunComesBackFromTheHeader) {
  const auto folder = std::filesystem::temp_directory_path();
  LaunchOptions recorded;
  recorded.level = 2;
  recorded.seed = 7;
  recorded.fixedDt = 0.02f;
  recorded.screenWidth = 960;
  recorded.screenHeight = 720;
  recorded.noAds = true;
  recorded.dataDirs = {folder};
  std::string error;
  auto replay =
      ReplayFile::Parse(ReplayFile::FormatHeader("x", ReplaySettings::Record(recorded)), "run.replay", error);
  ASSERT_TRUE(replay) << error;

  LaunchOptions open;
  ASSERT_TRUE(ReplaySettings::Apply(*replay, "run.replay", open, error)) << error;
  EXPECT_EQ(open.level, 2);
  EXPECT_EQ(open.seed, 7u);
  EXPECT_EQ(open.fixedDt, 0.02f);
  EXPECT_EQ(open.screenWidth, 960);
  EXPECT_EQ(open.screenHeight, 720);
  EXPECT_TRUE(open.noAds);
  ASSERT_EQ(open.dataDirs.size(), 1u);
  // The folder is recorded as an absolute, normalized path, so the replay does not depend on the
  // directory it is started from.
  EXPECT_EQ(open.dataDirs[0], std::filesystem::absolute(folder).lexically_normal());

  // Flags given win: a screen named on the command line (even the default one) and folders of its own.
  LaunchOptions given;
  // The size alone cannot tell a default from a choice, so this flag carries the difference. The
  // width shows that it works: 1280 stays although 960 was recorded. The height is 720 either way.
  given.screenGiven = true;
  given.dataDirs = {"mine"};
  ASSERT_TRUE(ReplaySettings::Apply(*replay, "run.replay", given, error)) << error;
  EXPECT_EQ(given.screenWidth, 1280);
  EXPECT_EQ(given.screenHeight, 720);
  ASSERT_EQ(given.dataDirs.size(), 1u);
  EXPECT_EQ(given.dataDirs[0], "mine");

  // A run with ads recorded leaves a --no-ads given alone, and turns nothing off by itself.
  recorded.noAds = false;
  replay =
      ReplayFile::Parse(ReplayFile::FormatHeader("x", ReplaySettings::Record(recorded)), "run.replay", error);
  ASSERT_TRUE(replay) << error;
  // Two starting points for the same header: one has the flag set and must keep it, the other has
  // it clear and must not gain it.
  LaunchOptions noAdsGiven, plain;
  noAdsGiven.noAds = true;
  ASSERT_TRUE(ReplaySettings::Apply(*replay, "run.replay", noAdsGiven, error)) << error;
  ASSERT_TRUE(ReplaySettings::Apply(*replay, "run.replay", plain, error)) << error;
  EXPECT_TRUE(noAdsGiven.noAds);
  EXPECT_FALSE(plain.noAds);
}

TEST(ReplaySettingsTest, BadSettingsNameTheirLine) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The number rows sit just outside what the target type holds: 4294967296 is 2^32, which would
  // wrap to 0 in a 32-bit int, and 1e300 is far above the largest float, about 3.4e38.
  const Case cases[] = {
      {"# speed: 2",
       "run.replay:2: unknown setting 'speed' (known: version, level, map, seed, fixed-dt, screen, no-ads, "
       "data-dir, saved)"},
      {"# level: first", "run.replay:2: level wants a level number, got 'first'"},
      {"# level: 0", "run.replay:2: level wants a level number"},
      {"# seed: -4", "run.replay:2: seed wants a whole number, got '-4'"},
      {"# fixed-dt: 2", "run.replay:2: fixed-dt wants seconds in (0, 1], got '2'"},
      {"# saved: [1, 2]", "run.replay:2: saved wants a JSON object of numbers"},
      {"# saved: {\"Coins\": \"many\"}", "run.replay:2: saved 'Coins' wants a number, got \"many\""},
      {"# saved: {\"Coins\": 5, \"Bullets\": 4294967296}",
       "run.replay:2: saved 'Bullets' wants a whole number from -2147483648 to 2147483647, got 4294967296"},
      {"# saved: {\"AssistGameSpeed\": 1e300}",
       "run.replay:2: saved 'AssistGameSpeed' wants a number a float holds"},
      {"# saved: {\"\": 1}", "run.replay:2: saved has an empty key"},
      {"# saved: {\"Coins\": 5", "run.replay:2: saved wants a JSON object of numbers"},
      {"# screen: 960", "run.replay:2: screen wants WIDTHxHEIGHT, got '960'"},
      {"# screen: 100x720", "run.replay:2: screen WIDTH wants a whole number from 320 to 7680, got '100'"},
      {"# no-ads: yes", "run.replay:2: no-ads wants true or false, got 'yes'"},
      {"# data-dir: /no/such/folder", "run.replay:2: data-dir wants a JSON list of folders"},
      {"# data-dir: [\"/no/such/folder\"]", "run.replay:2: data-dir '/no/such/folder'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    auto replay = Parse(std::string("# x replay\n") + c.line + "\n", error);
    ASSERT_TRUE(replay) << error;
    LaunchOptions options;
    options.seed = 1;  // a bad value is refused even where the command line would win
    EXPECT_FALSE(ReplaySettings::Apply(*replay, "run.replay", options, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(StateHashTest, EveryProviderValueCountsAndNothingElse) {
  float value = 1.5f;
  // The provider keeps a reference to the local variable and the list of providers outlives this
  // test, so it must be removed before the function returns.
  StateHash::AddProvider("zz-test", [&value](StateHasher& h) { h << value; });
  const std::uint64_t first = StateHash::Take().hash;
  EXPECT_EQ(StateHash::Take().hash, first) << "taking a hash changes nothing";
  // The literal rounds to the next float above 1.5, a difference of one in the last bit.
  value = 1.5000001f;
  EXPECT_NE(StateHash::Take().hash, first) << "the smallest change of a float shows";
  value = 1.5f;
  EXPECT_EQ(StateHash::Take().hash, first);
  StateHash::RemoveProvider("zz-test");
  EXPECT_NE(StateHash::Take().hash, first);

  // Feeds the values from left to right into one new hasher, so order and boundaries can be
  // compared without the registered providers.
  auto hash = [](auto... values) {
    StateHasher h;
    (h << ... << values);
    return h.Value();
  };
  // The two zeros compare equal but differ in their sign bit, so hashing the raw bits would tell
  // them apart.
  EXPECT_EQ(hash(0.0f), hash(-0.0f));
  // Both pairs join to the same letters, so the place where one string ends has to count too.
  EXPECT_NE(hash("ab", "c"), hash("a", "bc"));
  EXPECT_NE(hash(1, 2), hash(2, 1));
  EXPECT_NE(hash(true), hash(1.0));
}

TEST(FixedStepClockTest, PaysOutWholeStepsKeepsTheRestAndDropsAStall) {
  struct Display {
    double frameSeconds;
    int fewest, most;  // steps per display frame
  };
  // In steps of 1/60 s these frames are worth 0.78, 1.62 and 1 step, which gives the bounds: the
  // whole number below and the one above, or exactly one.
  for (const Display& d : {Display{0.013, 0, 1}, Display{0.027, 1, 2}, Display{1.0 / 60, 1, 1}}) {
    SCOPED_TRACE(d.frameSeconds);
    FixedStepClock clock(1.0f / 60);
    int total = 0;
    for (int frame = 0; frame < 6000; ++frame) {
      const int steps = clock.Bank(d.frameSeconds);
      // The first frame may pay nothing: 1/60 as a float is slightly larger than as a double, so
      // one frame can fall just short of a step. From then on the banked remainder makes up for
      // it.
      ASSERT_GE(steps, frame == 0 ? 0 : d.fewest);
      ASSERT_LE(steps, d.most);
      total += steps;
    }
    // For 0.013 s this is 6000 * 0.013 * 60 = 4680 steps. A clock that lost its remainder each
    // frame would be far off by now.
    EXPECT_NEAR(total, 6000 * d.frameSeconds * 60, 1) << "real time and simulated time do not creep apart";
  }

  // The bank holds 0.013 s after the first call. One second is exactly 50 steps of 0.02 s, so
  // 0.013 s is still the part-step after the stall. Adding 0.002 gives 0.015, too little; adding
  // 0.006 gives 0.021, one step. Had the stall emptied the bank, 0.008 would pay nothing.
  FixedStepClock clock(0.02f);
  EXPECT_EQ(clock.Bank(0.013), 0);
  EXPECT_EQ(clock.Bank(1.0), FixedStepClock::kMaxStepsAtOnce) << "a stall pays out only this many steps";
  EXPECT_EQ(clock.Bank(0.002), 0) << "and the rest of the stall is dropped...";
  EXPECT_EQ(clock.Bank(0.006), 1) << "...but not the part of a step banked before it";
}

}  // namespace
}  // namespace engine

// Rendered sounds on disk: the build's folder holds the shipped sounds exactly as the synthesizer makes
// them, and a cache file is used only when it is whole and of this synthesizer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/Synth.h"
#include "engine/base/Log.h"
#include "support/RunGame.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Shared input for the tests below. At 0.05 s it is quick to render, yet long enough for the byte
// offsets patched and cut in the damage test.
const json kBeep = json::parse(R"({"voices": [{"waveform": "square", "frequency": 440, "duration": 0.05}]})");

// On a failed render the error is recorded as a non-fatal failure and an empty sound comes back,
// so callers can compare the result without first checking an optional.
RenderedSound Rendered(const json& description) {
  std::string error;
  auto sound = Synth::Render(description, error);
  EXPECT_TRUE(sound) << error;
  return sound.value_or(RenderedSound{});
}

// The size check is an ASSERT, which leaves this helper but not the calling test. Samples are
// compared inside EXPECT_TRUE so that a mismatch prints one short line and not the sample lists.
void ExpectSame(const RenderedSound& a, const RenderedSound& b) {
  EXPECT_EQ(a.sampleRate, b.sampleRate);
  EXPECT_EQ(a.loop, b.loop);
  ASSERT_EQ(a.samples.size(), b.samples.size());
  EXPECT_TRUE(a.samples == b.samples) << "the samples differ";
}

// The process id in the path keeps test processes that run side by side apart. Within one process
// the path is fixed, so let just one TempFolder live at a time: a second would wipe the first
// one's files on construction.
class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("inkblade_cache_test_" + std::to_string(::getpid()))) {
    // A run that crashed may have left a folder under the same process id; starting from an empty
    // one keeps the file counts and the missing-file checks true.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(SoundCacheTest, TheBuildHoldsEveryShippedSoundSampleForSample) {
  ASSERT_FALSE(AudioLibrary::BakedFolder().empty());
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(INKBLADE_ASSETS) / "sounds")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::string error;
    auto description = Synth::ReadDescription(entry.path(), error);
    ASSERT_TRUE(description) << error;
    // The key comes from the description as it is on disk now, so a sound edited after the build
    // rendered it is looked up under a new key and reported as not rendered.
    auto baked = SoundCache::Load(AudioLibrary::BakedFolder(), SoundCache::Key(*description));
    ASSERT_TRUE(baked) << "not rendered by the build";
    ExpectSame(*baked, Rendered(*description));
    ++checked;
  }
  // Without this, a wrong assets path or an empty folder would let the loop pass with nothing
  // compared.
  EXPECT_GT(checked, 20);
}

TEST(SoundCacheTest, KeyFollowsTheDescriptionNotItsLayout) {
  // The parser drops whitespace and keeps object members sorted by name, so both texts become
  // equal values before Key sees them.
  json reordered =
      json::parse(R"({ "voices" : [ {"duration": 0.05, "frequency": 440, "waveform": "square"} ] })");
  EXPECT_EQ(SoundCache::Key(kBeep), SoundCache::Key(reordered));
  json louder = kBeep;
  louder["volume"] = 0.5;
  EXPECT_NE(SoundCache::Key(kBeep), SoundCache::Key(louder));
}

TEST(SoundCacheTest, StoredSoundComesBackWhole) {
  TempFolder folder;
  RenderedSound sound = Rendered(kBeep);
  // Set by hand so that the round trip covers the loop flag as well as the rate and the samples.
  sound.loop = true;
  std::string error;
  // Neither "new" nor "new/folder" exists yet, so Store has to create the whole path.
  ASSERT_TRUE(SoundCache::Store(folder.path() / "new/folder", 42, sound, error)) << error;
  auto loaded = SoundCache::Load(folder.path() / "new/folder", 42);
  ASSERT_TRUE(loaded);
  ExpectSame(*loaded, sound);
  EXPECT_FALSE(SoundCache::Load(folder.path() / "new/folder", 43)) << "another key is another file";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "new/folder"), fs::directory_iterator{}), 1)
      << "nothing is left aside";
}

// Each row damages a good cache file one way; none of them may be trusted.
TEST(SoundCacheTest, DamagedFilesAreNotTrusted) {
  TempFolder folder;
  const RenderedSound sound = Rendered(kBeep);
  const uint64_t key = 7;
  const fs::path file = SoundCache::FileFor(folder.path(), key);
  // Overwrites one byte in place. Opening for both reading and writing keeps the rest of the file,
  // where writing alone would truncate it; the size stays the same, so Load has to notice the
  // content.
  auto patch = [&](std::streamoff at, char byte) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.put(byte);
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  // The offsets depend on the file's layout and must move with it. A patched byte must also differ
  // from the one it replaces, or the file stays good and its row fails. Cutting or adding two
  // bytes changes the length by one whole 16-bit sample, so an odd size can't give the damage
  // away.
  const Case cases[] = {
      {"empty", [&] { std::ofstream(file, std::ios::trunc); }},
      {"cut in the header", [&] { fs::resize_file(file, 20); }},
      {"cut in the samples", [&] { fs::resize_file(file, fs::file_size(file) - 2); }},
      {"longer than it says", [&] { std::ofstream(file, std::ios::app | std::ios::binary) << "xx"; }},
      {"not a cache file", [&] { patch(0, 'X'); }},
      {"written for another key or synthesizer", [&] { patch(8, char(8)); }},
      {"an impossible sample rate", [&] { patch(19, char(0x7f)); }},
      {"a changed sample", [&] { patch(40, char(0x55)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // Storing again undoes the previous row's damage, and the Load that follows shows the file is
    // good, so the later refusal can come from this row's damage alone.
    ASSERT_TRUE(SoundCache::Store(folder.path(), key, sound, error)) << error;
    ASSERT_TRUE(SoundCache::Load(folder.path(), key));
    c.damage();
    EXPECT_FALSE(SoundCache::Load(folder.path(), key));
  }
}

TEST(SoundCacheTest, PlayerFolderFollowsTheEnvironment) {
  // Copied into strings because setenv may invalidate the pointer getenv returned.
  std::string savedCache = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct Case {
    const char *cache, *home, *expected;
  };
  // An absolute XDG_CACHE_HOME wins; a relative or empty one is passed over for HOME with .cache
  // added; with neither, the result is an empty path.
  for (const Case& c :
       {Case{"/x/cache", "/home/p", "/x/cache/game"}, Case{"relative", "/home/p", "/home/p/.cache/game"},
        Case{"", "/home/p", "/home/p/.cache/game"}, Case{"", "", ""}}) {
    SCOPED_TRACE(std::string(c.cache) + " | " + c.home);
    setenv("XDG_CACHE_HOME", c.cache, 1);
    setenv("HOME", c.home, 1);
    EXPECT_EQ(SoundCache::UserFolder("game"), fs::path(c.expected));
  }
  setenv("HOME", savedHome.c_str(), 1);
  // An empty saved value stands for "was not set", so the variable is removed instead of being
  // left behind as an empty string.
  if (savedCache.empty())
    unsetenv("XDG_CACHE_HOME");
  else
    setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
}

// ---- the library in front of the caches --------------------------------------------------------

class AudioLibraryCacheTest : public ::testing::Test {
 protected:
  // The baked folder is left empty, so a sound can come from the synthesizer or from cache() and
  // nowhere else. cache() itself is not created here: the first store makes it, and the unwritable
  // test puts a plain file in its place. The log is cleared last so that later counts cover the
  // test body alone.
  void SetUp() override {
    fs::create_directories(root() / "sounds");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // library looks for it.
    std::ofstream(root() / "sounds/beep.json") << kBeep.dump();
    AudioLibrary::SetRoots({root()});
    AudioLibrary::SetCacheFolders({}, cache());
    Log::Clear();
  }
  // The library's settings outlast the fixture. They are put back before folder_ is destroyed, so
  // later tests don't look into a deleted folder.
  void TearDown() override {
    AudioLibrary::SetCacheFolders(AudioLibrary::BakedFolder(), {});
    AudioLibrary::SetRoots({});
  }
  fs::path root() const { return folder_.path() / "assets"; }
  fs::path cache() const { return folder_.path() / "cache"; }
  fs::path CacheFile() const { return SoundCache::FileFor(cache(), SoundCache::Key(kBeep)); }

  TempFolder folder_;
};

TEST_F(AudioLibraryCacheTest, SynthesizesOnceThenLoadsTheCache) {
  const AudioClip* first = AudioLibrary::Get("beep");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(fs::exists(CacheFile())) << "the first start keeps what it made";
  EXPECT_EQ(first->samples, Rendered(kBeep).samples);

  // A forged but well-formed cache file shows that the next start reads the cache instead of synthesizing.
  RenderedSound forged;
  // One hundred equal samples can't be mistaken for a rendering of kBeep.
  forged.samples.assign(100, 1234);
  std::string error;
  ASSERT_TRUE(SoundCache::Store(cache(), SoundCache::Key(kBeep), forged, error)) << error;
  // Setting the roots again makes the library drop its clips, which stands in for a new start.
  // Without it Get would answer from memory and not touch the forged file. Don't use first after
  // this line.
  AudioLibrary::SetRoots({root()});
  const AudioClip* second = AudioLibrary::Get("beep");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->samples, forged.samples);
}

TEST_F(AudioLibraryCacheTest, DamagedCacheIsMadeAgain) {
  ASSERT_NE(AudioLibrary::Get("beep"), nullptr);
  fs::resize_file(CacheFile(), fs::file_size(CacheFile()) - 10);
  AudioLibrary::SetRoots({root()});
  const AudioClip* clip = AudioLibrary::Get("beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples, Rendered(kBeep).samples);
  auto mended = SoundCache::Load(cache(), SoundCache::Key(kBeep));
  ASSERT_TRUE(mended) << "the damaged file was replaced";
  EXPECT_EQ(mended->samples, clip->samples);
  EXPECT_TRUE(Log::Kept().empty());
}

TEST_F(AudioLibraryCacheTest, UnwritableCacheWarnsOnceAndStillPlays) {
  // A plain file at the folder's path makes creating the folder fail. It has to be there before
  // the first Get, which would otherwise create the cache.
  std::ofstream(cache()) << "a file where the folder should be";
  // A second sound with its own key forces a second failed write, which is what shows that the
  // warning isn't repeated.
  std::ofstream(root() / "sounds/boop.json")
      << R"({"voices": [{"waveform": "sine", "frequency": 220, "duration": 0.05}]})";
  Log::SetQuiet(true);
  EXPECT_NE(AudioLibrary::Get("beep"), nullptr);
  EXPECT_NE(AudioLibrary::Get("boop"), nullptr);
  // Switched back before the ASSERT, which could leave the test early. Lines are kept even while
  // the log is quiet, and the count relies on that.
  Log::SetQuiet(false);
  ASSERT_EQ(Log::Kept().size(), 1u);
  EXPECT_TRUE(Log::Contains("sound cache: cannot write " + cache().string()));
}

// The game itself: a sound the build did not render (here a level's jump, replaced from a data folder)
// is made at the first start and kept in the player's cache folder for the next.
TEST(SoundCacheGameTest, TheGameKeepsWhatItSynthesizedInThePlayersCache) {
  fs::path dir = testing_support::TempDir("sound-cache");
  fs::create_directories(dir / "data/sounds");
  json jump = json::parse(R"({"voices": [{"waveform": "triangle", "frequency": "C5", "duration": 0.12}]})");
  std::ofstream(dir / "data/sounds/jump.json") << jump.dump(2);
  std::string saved = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
  // Set before the game runs and put back right after it, ahead of the first ASSERT, so a failed
  // run can't leave the changed variable to later tests.
  setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  auto run = testing_support::RunGame(
      {"--headless", "--level", "1", "--frames", "2", "--data-dir", (dir / "data").string()}, dir, false);
  if (saved.empty())
    unsetenv("XDG_CACHE_HOME");
  else
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto kept = SoundCache::Load(dir / "cache/inkblade", SoundCache::Key(jump));
  ASSERT_TRUE(kept) << "the replaced jump is in the player's cache";
  ExpectSame(*kept, Rendered(jump));
  // One file means the replaced jump alone was synthesized; a shipped sound missing from the
  // build's folder would have added another.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cache/inkblade"), fs::directory_iterator{}), 1)
      << "the shipped sounds came from the build";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

AudioClip MakeClip(const std::string& name, size_t samples, int sampleRate = 1000, int16_t value = 16384) {
  AudioClip clip;
  clip.name = name;
  clip.samples.assign(samples, value);
  clip.sampleRate = sampleRate;
  return clip;
}

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioMixer::Init(true); }
  void TearDown() override {
    AudioMixer::SetMasterVolume(1);
    AudioMixer::Shutdown();
  }
  AudioClip second_ = MakeClip("second", 1000);  // one second long
};

TEST_F(AudioMixerTest, OneShotEndsAfterItsLength) {
  VoiceId voice = AudioMixer::Play(&second_);
  ASSERT_NE(voice, kNoVoice);
  AudioMixer::Update(0.6f);
  ASSERT_TRUE(AudioMixer::IsPlaying(voice));
  EXPECT_NEAR(AudioMixer::Voices().at(0).position, 0.6f, 1e-3);
  AudioMixer::Update(0.3f);
  EXPECT_TRUE(AudioMixer::IsPlaying(voice));
  AudioMixer::Update(0.15f);
  EXPECT_FALSE(AudioMixer::IsPlaying(voice));
  EXPECT_TRUE(AudioMixer::Voices().empty());
}

TEST_F(AudioMixerTest, PitchChangesHowLongAVoiceLasts) {
  VoiceId fast = AudioMixer::Play(&second_, 1, 2);
  VoiceId slow = AudioMixer::Play(&second_, 1, 0.5f);
  AudioMixer::Update(0.45f);
  EXPECT_TRUE(AudioMixer::IsPlaying(fast));
  AudioMixer::Update(0.1f);
  EXPECT_FALSE(AudioMixer::IsPlaying(fast));
  AudioMixer::Update(1.4f);
  EXPECT_TRUE(AudioMixer::IsPlaying(slow)) << "1.95 s into a two second voice";
  AudioMixer::SetPitch(slow, 1);
  AudioMixer::Update(0.1f);
  EXPECT_FALSE(AudioMixer::IsPlaying(slow));
}

TEST_F(AudioMixerTest, LoopingVoiceWrapsAround) {
  VoiceId voice = AudioMixer::Play(&second_, 1, 1, true);
  for (int i = 0; i < 10; ++i) AudioMixer::Update(0.35f);
  ASSERT_TRUE(AudioMixer::IsPlaying(voice));
  auto voices = AudioMixer::Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0].loop);
  EXPECT_NEAR(voices[0].position, 0.5f, 1e-3) << "3.5 s into a one second loop";
}

TEST_F(AudioMixerTest, PausedVoiceHoldsItsPlace) {
  VoiceId voice = AudioMixer::Play(&second_);
  AudioMixer::Update(0.5f);
  AudioMixer::SetPaused(voice, true);
  AudioMixer::Update(5.0f);
  ASSERT_TRUE(AudioMixer::IsPlaying(voice));
  EXPECT_TRUE(AudioMixer::Voices().at(0).paused);
  EXPECT_NEAR(AudioMixer::Voices().at(0).position, 0.5f, 1e-3);
  AudioMixer::SetPaused(voice, false);
  AudioMixer::Update(0.6f);
  EXPECT_FALSE(AudioMixer::IsPlaying(voice));
}

TEST_F(AudioMixerTest, VolumeAndStopAreObservable) {
  VoiceId music = AudioMixer::Play(&second_, 0.3f, 1, true);
  VoiceId effect = AudioMixer::Play(&second_, 0.8f);
  auto voices = AudioMixer::Voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].id, music);
  EXPECT_EQ(voices[0].clip, "second");
  EXPECT_FLOAT_EQ(voices[0].volume, 0.3f);
  EXPECT_FLOAT_EQ(voices[1].volume, 0.8f);

  AudioMixer::SetVolume(music, 0.7f);
  EXPECT_FLOAT_EQ(AudioMixer::Voices().at(0).volume, 0.7f);
  AudioMixer::Stop(music);
  EXPECT_FALSE(AudioMixer::IsPlaying(music));
  ASSERT_EQ(AudioMixer::Voices().size(), 1u);
  EXPECT_EQ(AudioMixer::Voices()[0].id, effect);

  AudioMixer::Stop(music);  // again, and ids that never were: ignored
  AudioMixer::SetVolume(12345, 1);
  AudioMixer::StopAll();
  EXPECT_TRUE(AudioMixer::Voices().empty());
}

TEST_F(AudioMixerTest, NothingToPlayGivesNoVoice) {
  AudioClip empty = MakeClip("empty", 0);
  EXPECT_EQ(AudioMixer::Play(nullptr), kNoVoice);
  EXPECT_EQ(AudioMixer::Play(&empty), kNoVoice);
  EXPECT_FALSE(AudioMixer::IsPlaying(kNoVoice));
  EXPECT_TRUE(AudioMixer::Voices().empty());
}

TEST_F(AudioMixerTest, ManyEffectsReuseVoicesButKeepTheMusic) {
  VoiceId music = AudioMixer::Play(&second_, 1, 1, true);
  std::vector<VoiceId> effects;
  for (int i = 0; i < 50; ++i) effects.push_back(AudioMixer::Play(&second_));
  EXPECT_EQ(AudioMixer::Voices().size(), size_t(AudioMixer::kMaxVoices));
  EXPECT_TRUE(AudioMixer::IsPlaying(music));
  EXPECT_TRUE(AudioMixer::IsPlaying(effects.back()));
  EXPECT_FALSE(AudioMixer::IsPlaying(effects.front())) << "the oldest effect makes room";
  std::set<VoiceId> ids(effects.begin(), effects.end());
  EXPECT_EQ(ids.size(), effects.size()) << "ids are never reused";
  // Once the effects end, their voices are free again.
  AudioMixer::Update(1.5f);
  ASSERT_EQ(AudioMixer::Voices().size(), 1u);
  EXPECT_NE(AudioMixer::Play(&second_), kNoVoice);
  EXPECT_EQ(AudioMixer::Voices().size(), 2u);
}

// ---- what the mix sounds like ------------------------------------------------------------------

TEST_F(AudioMixerTest, MixScalesByVolumeOnBothChannels) {
  AudioClip half = MakeClip("half", 4000, 44100, 16384);  // +0.5
  AudioMixer::Play(&half, 0.5f);
  std::vector<float> out(2 * 256, 99.0f);
  AudioMixer::Mix(out, 44100);
  for (float sample : out) ASSERT_NEAR(sample, 0.25f, 1e-4);

  AudioMixer::SetMasterVolume(0.5f);
  AudioMixer::Mix(out, 44100);
  EXPECT_NEAR(out[0], 0.25f, 0.01f) << "a volume change ramps instead of jumping";
  EXPECT_NEAR(out.back(), 0.125f, 1e-4);
}

TEST_F(AudioMixerTest, MixPlaysAtTheClipsOwnRateAndPitch) {
  struct Case {
    int clipRate;
    float pitch;
    size_t framesHeard;  // a 100 sample clip, mixed at 44100
  };
  for (const Case& c :
       {Case{44100, 1, 100}, Case{22050, 1, 200}, Case{44100, 2, 50}, Case{88200, 0.5f, 100}}) {
    SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
    AudioClip clip = MakeClip("short", 100, c.clipRate);
    VoiceId voice = AudioMixer::Play(&clip, 1, c.pitch);
    std::vector<float> out(2 * 512);
    AudioMixer::Mix(out, 44100);
    size_t heard = 0;
    while (heard < 512 && out[2 * heard] > 0.25f) ++heard;
    EXPECT_NEAR(double(heard), double(c.framesHeard), 1.0);
    EXPECT_FALSE(AudioMixer::IsPlaying(voice));
  }
}

TEST_F(AudioMixerTest, StackedVoicesAreLimitedNotWrapped) {
  AudioClip loud = MakeClip("loud", 4000, 44100, 24000);
  for (int i = 0; i < 8; ++i) AudioMixer::Play(&loud);
  std::vector<float> out(2 * 64);
  AudioMixer::Mix(out, 44100);
  for (float sample : out) {
    ASSERT_LE(sample, 1.0f);
    ASSERT_GT(sample, 0.9f);
  }
}

TEST_F(AudioMixerTest, PausedVoiceIsSilentInTheMix) {
  AudioClip clip = MakeClip("clip", 44100, 44100);
  VoiceId voice = AudioMixer::Play(&clip, 1, 1, true);
  AudioMixer::SetPaused(voice, true);
  std::vector<float> out(2 * 256);
  AudioMixer::Mix(out, 44100);  // fades out
  AudioMixer::Mix(out, 44100);
  for (float sample : out) ASSERT_EQ(sample, 0.0f);
  EXPECT_TRUE(AudioMixer::IsPlaying(voice));
}

// ---- the sound device ----------------------------------------------------------------------------

class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    if (saved_.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
  }

 private:
  std::string saved_;
};

TEST_F(AudioMixerTest, MissingDeviceFallsBackToSilent) {
  ScopedAudioDriver driver("no_such_driver");
  Log::SetQuiet(true);
  Log::Clear();
  EXPECT_FALSE(AudioMixer::Init(false));
  Log::SetQuiet(false);
  EXPECT_TRUE(AudioMixer::IsSilent());
  EXPECT_TRUE(Log::Contains("audio:"));
  VoiceId voice = AudioMixer::Play(&second_);
  AudioMixer::Update(1.1f);
  EXPECT_FALSE(AudioMixer::IsPlaying(voice)) << "the silent backend keeps time";
}

TEST_F(AudioMixerTest, DeviceBackendKeepsTheSameBookkeeping) {
  ScopedAudioDriver driver("dummy");
  if (!AudioMixer::Init(false)) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_FALSE(AudioMixer::IsSilent());
  VoiceId music = AudioMixer::Play(&second_, 0.4f, 1, true);
  VoiceId effect = AudioMixer::Play(&second_, 1.0f);
  EXPECT_TRUE(AudioMixer::IsPlaying(music));
  AudioMixer::SetVolume(music, 0.6f);
  EXPECT_FLOAT_EQ(AudioMixer::Voices().at(0).volume, 0.6f);
  AudioMixer::Stop(effect);
  EXPECT_FALSE(AudioMixer::IsPlaying(effect));
  EXPECT_EQ(AudioMixer::Voices().size(), 1u);
  AudioMixer::Shutdown();
  EXPECT_TRUE(AudioMixer::IsSilent());
  EXPECT_TRUE(AudioMixer::Voices().empty());
}

// ---- the clip library ----------------------------------------------------------------------------

constexpr const char* kBeep = R"({"voices": [{"waveform": "sine", "frequency": 440, "duration": %s}]})";

void WriteSound(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string Beep(const char* seconds) {
  std::string text = kBeep;
  return text.replace(text.find("%s"), 2, seconds);
}

class AudioLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("inkblade_library_test_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    WriteSound(base_ / "first/sounds/beep.json", Beep("0.1"));
    WriteSound(base_ / "first/sounds/ui/click.json", Beep("0.05"));
    WriteSound(base_ / "first/sounds/broken.json",
               R"({"voices": [{"waveform": "sqare", "frequency": 440, "duration": 1}]})");
    WriteSound(base_ / "second/sounds/beep.json", Beep("0.5"));
    WriteSound(base_ / "second/sounds/only_second.json", Beep("0.2"));
    WriteSound(base_ / "secret.json", Beep("0.3"));
    WriteSound(base_ / "first/secret.json", Beep("0.3"));
    fs::create_symlink(base_ / "secret.json", base_ / "first/sounds/linked.json");
    AudioLibrary::SetRoots({base_ / "first", base_ / "second"});
    Log::Clear();
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    AudioLibrary::SetRoots({});
    fs::remove_all(base_);
  }
  size_t Errors() const { return Log::Kept().size(); }

  fs::path base_;
};

TEST_F(AudioLibraryTest, FirstRootWinsAndClipsAreKept) {
  const AudioClip* beep = AudioLibrary::Get("beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->name, "beep");
  EXPECT_NEAR(beep->Length(), 0.1, 1e-6) << "the first root's beep";
  EXPECT_EQ(AudioLibrary::Get("beep"), beep);
  const AudioClip* second = AudioLibrary::Get("only_second");
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->Length(), 0.2, 1e-6);
  ASSERT_NE(AudioLibrary::Get("ui/click"), nullptr);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(AudioLibraryTest, BrokenOrUnknownSoundsLogOnce) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AudioLibrary::Get("broken"), nullptr);
  ASSERT_EQ(Errors(), 1u);
  EXPECT_TRUE(Log::Contains("broken.json: voices[0].waveform: unknown waveform 'sqare'"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AudioLibrary::Get("nope"), nullptr);
  ASSERT_EQ(Errors(), 2u);
  EXPECT_TRUE(Log::Contains("sound 'nope': no nope.json in"));
}

TEST_F(AudioLibraryTest, NamesMayNotLeaveTheRoots) {
  for (const char* name : {"../secret", "../../secret", "ui/../../secret", "/tmp/secret", "ui\\click",
                           "C:/secret", "", "./beep", "ui//click", "linked"}) {
    SCOPED_TRACE(name);
    size_t before = Errors();
    EXPECT_EQ(AudioLibrary::Get(name), nullptr);
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_NE(Log::Kept().back().text.find("sound '" + std::string(name) + "'"), std::string::npos)
        << Log::Kept().back().text;
  }
}

TEST_F(AudioLibraryTest, ListsEverySoundOnce) {
  std::vector<std::string> expected = {"beep", "broken", "linked", "only_second", "ui/click"};
  EXPECT_EQ(AudioLibrary::ListAll(), expected);
}

TEST_F(AudioLibraryTest, NewRootsStopVoicesOfOldClips) {
  AudioMixer::Init(true);
  AudioMixer::Play(AudioLibrary::Get("beep"), 1, 1, true);
  ASSERT_EQ(AudioMixer::Voices().size(), 1u);
  AudioLibrary::SetRoots({base_ / "second"});
  EXPECT_TRUE(AudioMixer::Voices().empty());
  ASSERT_NE(AudioLibrary::Get("beep"), nullptr);
  EXPECT_NEAR(AudioLibrary::Get("beep")->Length(), 0.5, 1e-6);
  AudioMixer::Shutdown();
}

TEST(AudioLibraryShippedTest, LoadsTheGameSounds) {
  AudioLibrary::SetRoots({INKBLADE_ASSETS});
  const AudioClip* jump = AudioLibrary::Get("jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_FALSE(jump->loop);
  const AudioClip* music = AudioLibrary::Get("music_menu");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  auto names = AudioLibrary::ListAll();
  EXPECT_NE(std::find(names.begin(), names.end(), "wall_slide"), names.end());
  AudioLibrary::SetRoots({});
}

}  // namespace
}  // namespace engine

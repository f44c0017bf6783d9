// The mixer's bookkeeping is the same on both backends: every bookkeeping test runs silent and on an
// OpenAL device that plays into memory, and the device's output is checked where it matters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Frames per second of the loopback device. The 441-frame blocks in Pass are 10 ms at this rate.
constexpr int kRate = 44100;
// The device's resampler steps through a 1000 Hz clip in fixed point, so its place drifts a few ms.
constexpr float kSeconds = 0.01f;

// At the default 1000 Hz the sample count reads as milliseconds: 1000 samples last one second.
// Every sample has the same value, 16384 of 32768 or +0.5, so a level can be read from any single
// frame while the clip plays.
AudioClip MakeClip(const std::string& name, size_t samples, int sampleRate = 1000, int16_t value = 16384) {
  AudioClip clip;
  clip.name = name;
  clip.samples.assign(samples, value);
  clip.sampleRate = sampleRate;
  return clip;
}

// Renders `seconds` of the loopback device (time passes for it only as it renders), then updates.
void Pass(float seconds) {
  if (!AudioMixer::IsSilent()) {
    // Two floats per frame, left then right, in blocks of at most 441 frames.
    std::vector<float> out(2 * 441);
    for (int frames = int(std::lround(seconds * kRate)); frames > 0; frames -= 441) {
      // The last block shrinks to what is left, so exactly the requested time is rendered: 0.45 s
      // is 19845 frames, or 45 full blocks.
      out.resize(2 * size_t(std::min(frames, 441)));
      AudioMixer::Render(out);
    }
  }
  // On the silent backend this call alone moves time on. On the device it comes after rendering,
  // so that voices which ended in those frames are noticed now and not one pass later.
  AudioMixer::Update(seconds);
}

enum class Backend { Silent, Device };

class AudioMixerTest : public ::testing::TestWithParam<Backend> {
 protected:
  // A skip here keeps the test body from running, but TearDown still runs, so it has to cope with
  // a device that did not open.
  void SetUp() override {
    if (GetParam() == Backend::Silent)
      AudioMixer::Init(true);
    else if (!AudioMixer::InitLoopback(kRate))
      GTEST_SKIP() << "this OpenAL cannot play into memory";
  }
  // Volume and listener are shared by the whole process, so they are put back here for the next
  // test. Shutdown comes while second_ is still alive, which leaves no voice on a destroyed clip.
  void TearDown() override {
    AudioMixer::SetMasterVolume(1);
    AudioMixer::SetListener({});
    AudioMixer::Shutdown();
  }
  AudioClip second_ = MakeClip("second", 1000);  // one second long
};

INSTANTIATE_TEST_SUITE_P(Backends, AudioMixerTest, ::testing::Values(Backend::Silent, Backend::Device),
                         [](const auto& info) {
                           // Gives the two runs readable names in the test output in place of
                           // parameter indexes.
                           return info.param == Backend::Silent ? "Silent" : "Device";
                         });

// The checks fall at 0.6, 0.9 and 1.05 s of a one second clip. They keep well clear of the end
// because the device's place may drift by a few milliseconds.
TEST_P(AudioMixerTest, OneShotEndsAfterItsLength) {
  VoiceId voice = AudioMixer::Play(&second_);
  ASSERT_NE(voice, kNoVoice);
  Pass(0.6f);
  ASSERT_TRUE(AudioMixer::IsPlaying(voice));
  EXPECT_NEAR(AudioMixer::Voices().at(0).position, 0.6f, kSeconds);
  Pass(0.3f);
  EXPECT_TRUE(AudioMixer::IsPlaying(voice));
  Pass(0.15f);
  EXPECT_FALSE(AudioMixer::IsPlaying(voice));
  EXPECT_TRUE(AudioMixer::Voices().empty());
}

// At pitch 2 the clip lasts 0.5 s, so it plays at 0.45 s and is gone at 0.55 s. At pitch 0.5 it
// lasts 2 s: after 1.95 s it stands at 0.975 s of the clip, and the last 0.025 s fit easily into
// the final pass.
TEST_P(AudioMixerTest, PitchChangesHowLongAVoiceLasts) {
  VoiceId fast = AudioMixer::Play(&second_, 1, 2);
  VoiceId slow = AudioMixer::Play(&second_, 1, 0.5f);
  Pass(0.45f);
  EXPECT_TRUE(AudioMixer::IsPlaying(fast));
  Pass(0.1f);
  EXPECT_FALSE(AudioMixer::IsPlaying(fast));
  Pass(1.4f);
  EXPECT_TRUE(AudioMixer::IsPlaying(slow)) << "1.95 s into a two second voice";
  AudioMixer::SetPitch(slow, 1);
  Pass(0.1f);
  EXPECT_FALSE(AudioMixer::IsPlaying(slow));
}

TEST_P(AudioMixerTest, LoopingVoiceWrapsAround) {
  VoiceId voice = AudioMixer::Play(&second_, 1, 1, true);
  // Steps of 0.35 s don't divide the one second loop, so the wrap falls inside a pass: the third
  // goes from 0.7 to 1.05 s and must come out at 0.05 s.
  for (int i = 0; i < 10; ++i) Pass(0.35f);
  ASSERT_TRUE(AudioMixer::IsPlaying(voice));
  auto voices = AudioMixer::Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0].loop);
  EXPECT_NEAR(voices[0].position, 0.5f, kSeconds) << "3.5 s into a one second loop";
}

TEST_P(AudioMixerTest, PausedVoiceHoldsItsPlace) {
  VoiceId voice = AudioMixer::Play(&second_);
  Pass(0.5f);
  AudioMixer::SetPaused(voice, true);
  // Five times the clip's length, so a pause that let time through would end the voice. After
  // resuming, 0.5 s and 0.6 s add up to more than the clip holds.
  Pass(5.0f);
  ASSERT_TRUE(AudioMixer::IsPlaying(voice));
  EXPECT_TRUE(AudioMixer::Voices().at(0).paused);
  EXPECT_NEAR(AudioMixer::Voices().at(0).position, 0.5f, kSeconds);
  AudioMixer::SetPaused(voice, false);
  Pass(0.6f);
  EXPECT_FALSE(AudioMixer::IsPlaying(voice));
}

TEST_P(AudioMixerTest, VolumeAndStopAreObservable) {
  VoiceId music = AudioMixer::Play(&second_, 0.3f, 1, true);
  VoiceId effect = AudioMixer::Play(&second_, 0.8f);
  // Voices come in the order they were started, which the indexes below rely on. This is a
  // snapshot: after each change the test asks for the list again.
  auto voices = AudioMixer::Voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].id, music);
  EXPECT_EQ(voices[0].clip, "second");
  EXPECT_FLOAT_EQ(voices[0].volume, 0.3f);
  EXPECT_FLOAT_EQ(voices[0].heard, 0.3f) << "a voice without a place is heard as loud as it plays";
  EXPECT_FALSE(voices[0].placed);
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

// AudioLibrary::Get returns nullptr for a broken or unknown sound, so Play must accept that and
// answer kNoVoice, which in turn counts as not playing.
TEST_P(AudioMixerTest, NothingToPlayGivesNoVoice) {
  AudioClip empty = MakeClip("empty", 0);
  EXPECT_EQ(AudioMixer::Play(nullptr), kNoVoice);
  EXPECT_EQ(AudioMixer::Play(&empty), kNoVoice);
  EXPECT_FALSE(AudioMixer::IsPlaying(kNoVoice));
  EXPECT_TRUE(AudioMixer::Voices().empty());
}

TEST_P(AudioMixerTest, ManyEffectsReuseVoicesButKeepTheMusic) {
  VoiceId music = AudioMixer::Play(&second_, 1, 1, true);
  std::vector<VoiceId> effects;
  // The music and 50 effects must outnumber kMaxVoices, or the first effect would have no reason
  // to give way. If that limit is raised above 50, raise this count too.
  for (int i = 0; i < 50; ++i) effects.push_back(AudioMixer::Play(&second_));
  EXPECT_EQ(AudioMixer::Voices().size(), size_t(AudioMixer::kMaxVoices));
  EXPECT_TRUE(AudioMixer::IsPlaying(music));
  EXPECT_TRUE(AudioMixer::IsPlaying(effects.back()));
  EXPECT_FALSE(AudioMixer::IsPlaying(effects.front())) << "the oldest effect makes room";
  std::set<VoiceId> ids(effects.begin(), effects.end());
  EXPECT_EQ(ids.size(), effects.size()) << "ids are never reused";
  // Once the effects end, their voices are free again.
  Pass(1.5f);
  // The effects last one second and are over after 1.5 s; the looping music is the one voice left.
  ASSERT_EQ(AudioMixer::Voices().size(), 1u);
  EXPECT_NE(AudioMixer::Play(&second_), kNoVoice);
  EXPECT_EQ(AudioMixer::Voices().size(), 2u);
}

// A placed voice fades linearly between its near and far distance, scaled by its spatial blend.
TEST_P(AudioMixerTest, PlacedVoiceFadesWithDistance) {
  struct Case {
    float distance, blend, heard;
  };
  // The fade is (11 - distance) / 10, held between 0 and 1, and the blend sets how much of it
  // counts: 1 - blend * (1 - fade). At distance 6 the fade is 0.5, so blend 0.5 gives 0.75; beyond
  // the far distance blend 0.5 still leaves 0.5, and blend 0 ignores distance.
  for (Case c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{6, 1, 0.5f}, Case{11, 1, 0}, Case{40, 1, 0},
                 Case{6, 0.5f, 0.75f}, Case{40, 0.5f, 0.5f}, Case{40, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << ", blend " << c.blend);
    VoicePlace place;
    // Listener and voice are both moved off the origin, so measuring from the origin instead of
    // from the listener would show.
    place.position = {3 + c.distance, -2};
    place.spatialBlend = c.blend;
    place.minDistance = 1;
    place.maxDistance = 11;
    AudioMixer::SetListener({3, -2});
    VoiceId voice = AudioMixer::Play(&second_, 0.8f, 1, true, &place);
    ASSERT_TRUE(AudioMixer::Voices().at(0).placed);
    // Read without an Update in between: the loudness has to be right from the moment Play
    // returns. Volume multiplies the fade, so 0.8 at 0.75 is heard as 0.6.
    EXPECT_NEAR(AudioMixer::Voices().at(0).heard, 0.8f * c.heard, 1e-5);
    // Frees index 0 for the next case, which reads its own voice there.
    AudioMixer::Stop(voice);
  }
}

// The range runs from 0 to 20 and the listener starts at the origin, so distance 10 is heard at
// 0.5 and distance 15 at 0.25. A moved object is taken up by the next Update, while a moved
// listener counts at once.
TEST_P(AudioMixerTest, PlacedVoiceFollowsItsObjectAndTheListener) {
  auto object = std::make_shared<SceneObject>();
  object->SetPosition({10, 0, 0});
  VoicePlace place;
  place.follow = object.get();
  place.minDistance = 0;
  place.maxDistance = 20;
  VoiceId voice = AudioMixer::Play(&second_, 1, 1, true, &place);
  EXPECT_NEAR(AudioMixer::Voices().at(0).heard, 0.5f, 1e-5) << "starts where its object is";
  object->SetPosition({15, 0, 0});
  Pass(0.1f);
  EXPECT_NEAR(AudioMixer::Voices().at(0).heard, 0.25f, 1e-5);
  AudioMixer::SetListener({15, 0});
  EXPECT_NEAR(AudioMixer::Voices().at(0).heard, 1.0f, 1e-5);
  // The last owner lets go, so the object is destroyed while its voice plays. The voice stays at x
  // 15, where the listener now is, and keeps its full loudness.
  object.reset();
  Pass(0.1f);
  EXPECT_TRUE(AudioMixer::IsPlaying(voice)) << "a voice outlives the object it followed, where it was";
  EXPECT_NEAR(AudioMixer::Voices().at(0).heard, 1.0f, 1e-5);
}

// ---- what the device plays ---------------------------------------------------------------------

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!AudioMixer::InitLoopback(kRate)) GTEST_SKIP() << "this OpenAL cannot play into memory";
  }
  void TearDown() override {
    AudioMixer::SetMasterVolume(1);
    AudioMixer::SetListener({});
    AudioMixer::Shutdown();
  }
  // Left and right level of the last frame of the next `frames`, once volume ramps have settled.
  static std::pair<float, float> Level(size_t frames = 1024) {
    // The first render lets the volume settle, and the second overwrites the buffer with the
    // frames that are measured. With the default size a call moves the device on by 2048 frames,
    // about 46 ms, so a clip must be long enough for all the calls a test makes.
    std::vector<float> out(2 * frames);
    AudioMixer::Render(out);
    AudioMixer::Render(out);
    return {out[out.size() - 2], out.back()};
  }
  // A centred voice reaches both sides at about 0.354 for a clip of 0.5. The root of the summed
  // squares gives back 0.5 and doesn't depend on where the voice is panned.
  static float Loudness(std::pair<float, float> level) { return std::hypot(level.first, level.second); }

  // Recorded at the device's own rate, so at pitch 1 no resampling disturbs the level.
  AudioClip half_ = MakeClip("half", 4 * kRate, kRate, 16384);  // +0.5, four seconds
};

// Voice volume and master volume multiply: 0.5 becomes 0.25 at half volume, then 0.125 with the
// master halved as well.
TEST_F(AudioDeviceTest, VolumeAndMasterScaleWhatIsHeard) {
  VoiceId voice = AudioMixer::Play(&half_, 1, 1, true);
  auto full = Level();
  EXPECT_NEAR(full.first, full.second, 1e-6) << "a voice without a place sits in the middle";
  EXPECT_NEAR(Loudness(full), 0.5f, 0.01f);
  AudioMixer::SetVolume(voice, 0.5f);
  EXPECT_NEAR(Loudness(Level()), 0.25f, 0.005f);
  AudioMixer::SetMasterVolume(0.5f);
  EXPECT_NEAR(Loudness(Level()), 0.125f, 0.005f);
}

TEST_F(AudioDeviceTest, PlaysAtTheClipsOwnRateAndPitch) {
  struct Case {
    int clipRate;
    float pitch;
    size_t framesHeard;  // a 100 sample clip, played at 44100
  };
  // Frames heard are 100 * 44100 / (clip rate * pitch). At 22050 Hz that gives 200; at 88200 Hz
  // and pitch 0.5 the two cancel out and leave 100.
  for (const Case& c :
       {Case{44100, 1, 100}, Case{22050, 1, 200}, Case{44100, 2, 50}, Case{88200, 0.5f, 100}}) {
    SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
    AudioClip clip = MakeClip("short", 100, c.clipRate);
    AudioMixer::Play(&clip, 1, c.pitch);
    // 512 frames are more than the longest case needs, so the clip ends within this one render.
    std::vector<float> out(2 * 512);
    AudioMixer::Render(out);
    size_t heard = 0;
    // Counts left-channel frames above 0.15, less than half of the 0.354 a centred voice gives.
    // Frames blurred at the clip's edges may fall either way, hence the tolerance of 3.
    for (size_t frame = 0; frame < 512; ++frame) heard += out[2 * frame] > 0.15f;
    EXPECT_NEAR(double(heard), double(c.framesHeard), 3.0);
    // Zero seconds pass, so the voice can't run out by the clock: it disappears because the device
    // has finished it.
    AudioMixer::Update(0);
    EXPECT_TRUE(AudioMixer::Voices().empty()) << "the device reported its end";
    // The clip is local to this round and the next one may land at the same address, so the mixer
    // has to let go of what it holds for it first.
    AudioMixer::ForgetClips();
  }
}

// Eight voices at 0.354 a side already add up to about 2.8, far over full scale, even before the
// raised volume. The last check rules out a limiter that simply mutes the output.
TEST_F(AudioDeviceTest, StackedVoicesAreLimitedNotWrapped) {
  for (int i = 0; i < 8; ++i) AudioMixer::Play(&half_, 1.5f);
  std::vector<float> out(2 * 4096);
  AudioMixer::Render(out);
  for (float sample : out) ASSERT_LE(std::abs(sample), 1.0001f);
  EXPECT_GT(out.back(), 0.9f);
}

TEST_F(AudioDeviceTest, PausedVoiceIsSilentAndResumes) {
  VoiceId voice = AudioMixer::Play(&half_, 1, 1, true);
  AudioMixer::SetPaused(voice, true);
  EXPECT_EQ(Loudness(Level()), 0.0f);
  AudioMixer::SetPaused(voice, false);
  EXPECT_NEAR(Loudness(Level()), 0.5f, 0.01f);
}

// The device fades placed voices as the bookkeeping says, and pans them to their side.
TEST_F(AudioDeviceTest, PlacedVoicesSoundAsFarAsTheyAre) {
  // The fade runs from 1 to 11 around the listener: x -8 is heard at 0.3 and x 30 not at all. The
  // device is compared with the mixer's own figure for the voice, so the two must agree. At x 0
  // there is no side to check, and x 10 is left out of the side check because little sound remains
  // there.
  for (float x : {-8.0f, -3.0f, 0.0f, 2.0f, 6.0f, 10.0f, 30.0f}) {
    SCOPED_TRACE(testing::Message() << "x " << x);
    VoicePlace place;
    place.position = {5 + x, 1};
    place.minDistance = 1;
    place.maxDistance = 11;
    AudioMixer::SetListener({5, 1});
    VoiceId voice = AudioMixer::Play(&half_, 1, 1, true, &place);
    auto [left, right] = Level();
    EXPECT_NEAR(Loudness({left, right}), 0.5f * AudioMixer::Voices().at(0).heard, 0.03f);
    if (x >= 2 && x < 10) {
      EXPECT_GT(right, 4 * left) << "to the right";
    } else if (x <= -3) {
      EXPECT_GT(left, 4 * right) << "to the left";
    }
    AudioMixer::Stop(voice);
  }
}

// ---- the sound device ----------------------------------------------------------------------------

TEST(AudioMixerDeviceTest, MissingDeviceFallsBackToSilent) {
  Log::SetQuiet(true);
  Log::Clear();
  // False means no sound device, not an unusable mixer: it has gone over to the silent backend,
  // where voices still start, take time and end.
  EXPECT_FALSE(AudioMixer::Init(false, "no such sound device"));
  Log::SetQuiet(false);
  EXPECT_TRUE(AudioMixer::IsSilent());
  EXPECT_TRUE(Log::Contains("audio: cannot open the sound device 'no such sound device'; sound is off"));
  AudioClip second = MakeClip("second", 1000);
  VoiceId voice = AudioMixer::Play(&second);
  AudioMixer::Update(1.1f);
  EXPECT_FALSE(AudioMixer::IsPlaying(voice)) << "the silent backend keeps time";
  AudioMixer::Shutdown();
}

TEST(AudioMixerDeviceTest, ShutdownEndsEveryVoice) {
  if (!AudioMixer::InitLoopback(kRate)) GTEST_SKIP() << "this OpenAL cannot play into memory";
  EXPECT_FALSE(AudioMixer::IsSilent());
  AudioClip second = MakeClip("second", 1000);
  // A looping voice can't end by itself, so the empty list afterwards is Shutdown's doing.
  AudioMixer::Play(&second, 1, 1, true);
  AudioMixer::Shutdown();
  EXPECT_TRUE(AudioMixer::IsSilent());
  EXPECT_TRUE(AudioMixer::Voices().empty());
}

// ---- the clip library ----------------------------------------------------------------------------

constexpr const char* kBeep = R"({"voices": [{"waveform": "sine", "frequency": 440, "duration": %s}]})";

// Creates the parent folders as well, so tests can name nested sounds directly. The stream closes
// at the end of its statement, which puts the text on disk before the library reads it.
void WriteSound(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Swaps the two characters of the %s mark for the duration as text. No printf formatting is
// involved, so Beep("0.1") yields "duration": 0.1 exactly as written.
std::string Beep(const char* seconds) {
  std::string text = kBeep;
  return text.replace(text.find("%s"), 2, seconds);
}

class AudioLibraryTest : public ::testing::Test {
 protected:
  // The two beeps differ in length, 0.1 and 0.5 s, so a test can tell which root answered. The
  // secret files really exist where the "../" names and the symlink lead, so a refusal can't be
  // put down to a missing file.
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
    // Cleared after the roots are set, so Errors() starts from zero in the test body.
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
  // The same pointer, not just an equal clip: the second Get must return what the first one
  // loaded.
  EXPECT_EQ(AudioLibrary::Get("beep"), beep);
  const AudioClip* second = AudioLibrary::Get("only_second");
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->Length(), 0.2, 1e-6);
  ASSERT_NE(AudioLibrary::Get("ui/click"), nullptr);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(AudioLibraryTest, BrokenOrUnknownSoundsLogOnce) {
  // A failure is remembered like a success. Code may ask for a bad sound each time it wants to
  // play it without filling the log.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AudioLibrary::Get("broken"), nullptr);
  ASSERT_EQ(Errors(), 1u);
  EXPECT_TRUE(Log::Contains("broken.json: voices[0].waveform: unknown waveform 'sqare'"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AudioLibrary::Get("nope"), nullptr);
  ASSERT_EQ(Errors(), 2u);
  EXPECT_TRUE(Log::Contains("sound 'nope': no nope.json in"));
}

TEST_F(AudioLibraryTest, NamesMayNotLeaveTheRoots) {
  // Some of these would lead to a sound that exists, such as "./beep" and "ui//click", and are
  // still refused: a name has to be spelled the one plain way. "linked" is spelled properly but
  // points outside the root.
  for (const char* name : {"../secret", "../../secret", "ui/../../secret", "/tmp/secret", "ui\\click",
                           "C:/secret", "", "./beep", "ui//click", "linked"}) {
    SCOPED_TRACE(name);
    size_t before = Errors();
    EXPECT_EQ(AudioLibrary::Get(name), nullptr);
    // No name appears twice in the list, so the log-once rule hides nothing and each refusal adds
    // exactly one line.
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_NE(Log::Kept().back().text.find("sound '" + std::string(name) + "'"), std::string::npos)
        << Log::Kept().back().text;
  }
}

TEST_F(AudioLibraryTest, ListsEverySoundOnce) {
  // Sorted, without extension, with subfolders in the name; beep appears once although both roots
  // have it. Listing does not load anything, so "broken" and "linked" are present even though Get
  // refuses them.
  std::vector<std::string> expected = {"beep", "broken", "linked", "only_second", "ui/click"};
  EXPECT_EQ(AudioLibrary::ListAll(), expected);
}

TEST_F(AudioLibraryTest, NewRootsStopVoicesOfOldClips) {
  AudioMixer::Init(true);
  AudioMixer::Play(AudioLibrary::Get("beep"), 1, 1, true);
  ASSERT_EQ(AudioMixer::Voices().size(), 1u);
  // Replacing the roots drops the old clips, so a voice still playing one has to be stopped. This
  // one loops and would not have ended by itself.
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
  // Leaves the library without roots, so later tests don't find the shipped sounds by accident.
  AudioLibrary::SetRoots({});
}

}  // namespace
}  // namespace engine

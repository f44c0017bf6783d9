// The two sound channels: muting survives clip changes, effect loudness is channel volume times factor;
// a level's positional loop is heard by the range its sound source is given; a music zone switches the
// music once, for the player only.
#include <gtest/gtest.h>

#include "core/SoundHelpers.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/Collider2D.h"
#include "player/Controller2D.h"
#include "player/Player.h"
#include "support/WorldFixture.h"

using namespace engine;

// Plays clips through SoundManager's static calls and reads the outcome from AudioMixer's list of
// voices, so nothing has to be heard. The calls work through the SoundManager component that setup
// places in the scene, and are silent when there is none. Clips are built in memory and owned by
// the fixture. The mixer is shared by the whole process, so its voices are stopped before the
// world is torn down.
class SoundManagerTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AudioMixer::Init(true);
    sound = &scene().CreateObject("Sound").AddComponent<SoundManager>();
  }
  void TearDown() override {
    AudioMixer::StopAll();
    WorldTest::TearDown();
  }
  // Takes a new snapshot of the voices and returns the first one playing the named clip, or null.
  // The snapshot is static, so a returned pointer is good only until the next call to Find.
  static const VoiceInfo* Find(const std::string& clip) {
    static std::vector<VoiceInfo> voices;
    voices = AudioMixer::Voices();
    for (const auto& v : voices)
      if (v.clip == clip) return &v;
    return nullptr;
  }
  SoundManager* sound = nullptr;
  AudioClip music1{"music1", std::vector<int16_t>(44100, 100), 44100, true};
  AudioClip music2{"music2", std::vector<int16_t>(44100, 100), 44100, true};
  AudioClip blip{"blip", std::vector<int16_t>(4410, 100), 44100, false};
};

TEST_F(SoundManagerTest, MutedMusicStaysMutedAcrossAClipChange) {
  // Muting comes before any clip plays, so the mute has to be remembered by the channel and not by
  // a voice.
  SoundManager::PauseMusic(true);
  SoundManager::PlayMusic(&music1, true);
  ASSERT_NE(Find("music1"), nullptr) << "the new clip starts";
  EXPECT_EQ(Find("music1")->volume, 0.f) << "but is not heard";
  SoundManager::PlayMusic(&music2, true);
  EXPECT_EQ(Find("music1"), nullptr) << "one music clip at a time";
  EXPECT_EQ(Find("music2")->volume, 0.f);
  SoundManager::PauseMusic(false);
  // Unmuting brings back the channel's starting volume, 0.5, on the clip that was started while
  // muted.
  EXPECT_FLOAT_EQ(Find("music2")->volume, 0.5f);
}

TEST_F(SoundManagerTest, MusicVolumeArgumentIsNotApplied) {
  SoundManager::PlayMusic(&music1, 0.2f);
  // The 0.2 passed above changes neither the voice nor the channel, which both stay at 0.5.
  EXPECT_FLOAT_EQ(Find("music1")->volume, 0.5f);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f);
}

TEST_F(SoundManagerTest, EffectLoudnessIsChannelVolumeTimesFactor) {
  struct Case {
    float channel, factor, expected;
  };
  for (Case c : {Case{1, 0.3f, 0.3f}, Case{0.5f, 0.5f, 0.25f}, Case{0, 0.3f, 0}}) {
    // Find returns the first match, so a blip left from the previous row would be measured in
    // place of the new one.
    AudioMixer::StopAll();
    // The second row gives 0.5 * 0.5 = 0.25.
    SoundManager::SetSoundVolume(c.channel);
    SoundManager::PlaySfx(&blip, c.factor);
    const VoiceInfo* v = Find("blip");
    if (c.expected == 0) {
      // Either way of being silent is accepted: no voice at all, or a voice at volume 0.
      EXPECT_TRUE(!v || v->volume == 0) << "sound switched off is silent";
    } else {
      ASSERT_NE(v, nullptr);
      EXPECT_NEAR(v->volume, c.expected, 1e-6);
    }
  }
  SoundManager::PlaySfx(std::vector<SoundManager::Clip>{});  // an empty list plays nothing
  SoundManager::PlaySfx(nullptr);                            // a missing clip is skipped
}

TEST_F(SoundManagerTest, NoManagerMeansNoSound) {
  // Removes the manager with the rest of the scene, so the fixture's sound pointer must not be
  // used after this line.
  engine::World::Get().Reset();
  SoundManager::PlaySfx(&blip);
  SoundManager::PlayMusic(&music1, true);
  EXPECT_TRUE(AudioMixer::Voices().empty());
}

TEST_F(SoundManagerTest, AMusicZoneSwitchesTheMusicOnceAndOnlyForThePlayer) {
  SoundManager::PlayMusic(&music1, true);
  auto& zone = scene().CreateObject("MusicZone").AddComponent<ChangeGameMusic>();
  zone.gameMusic = &music2;
  auto& soldier = scene().CreateObject("Soldier");
  auto& soldierBox = soldier.AddComponent<BoxCollider2D>();
  auto& hero = scene().CreateObject("Hero");
  hero.AddComponent<Controller2D>();
  hero.AddComponent<Player>();
  auto& heroBox = hero.AddComponent<BoxCollider2D>();
  // Lets the new components have their first frame before the trigger is called by hand.
  testing_support::StepWorld();

  // The handler is called directly, so the outcome depends on whose collider is passed and not on
  // a physics contact.
  zone.OnTriggerEnter2D(soldierBox);
  EXPECT_NE(Find("music1"), nullptr) << "an enemy walking through changes nothing";
  zone.OnTriggerEnter2D(heroBox);
  EXPECT_EQ(Find("music1"), nullptr);
  ASSERT_NE(Find("music2"), nullptr) << "the player brings in the zone's music";
  EXPECT_TRUE(Find("music2")->loop);
  // Puts the other clip back, so that a second switch by the zone would be visible.
  SoundManager::PlayMusic(&music1, true);  // e.g. a later zone's
  zone.OnTriggerEnter2D(heroBox);
  EXPECT_NE(Find("music1"), nullptr) << "walking back through does not switch again";
}

TEST_F(SoundManagerTest, PositionalLoopFadesByItsSourcesRange) {
  auto& object = scene().CreateObject("Waterfall");
  object.SetPosition({20, 5, 0});
  auto& source = object.AddComponent<AudioSource>();
  source.loop = true;
  source.volume = 0.8f;
  source.spatialBlend = 1;
  source.minDistance = 2;
  source.maxDistance = 12;
  object.AddComponent<Sound3DObject>().loop3DSound = &music1;
  testing_support::StepWorld();
  ASSERT_NE(Find("music1"), nullptr) << "starts on its first frame";
  EXPECT_TRUE(Find("music1")->placed);
  EXPECT_TRUE(Find("music1")->loop);

  // Full volume holds up to minDistance and falls in a straight line to nothing at maxDistance. At
  // 7 units that is 0.8 * (12 - 7) / (12 - 2) = 0.4; at 1 unit it is still 0.8, and at 12 or 40
  // units it is 0.
  struct Case {
    Vec2 listener;
    float heard;
  };
  for (Case c :
       {Case{{20, 5}, 0.8f}, Case{{21, 5}, 0.8f}, Case{{13, 5}, 0.4f}, Case{{20, -7}, 0}, Case{{60, 5}, 0}}) {
    SCOPED_TRACE(testing::Message() << "listener at " << c.listener.x << ", " << c.listener.y);
    AudioMixer::SetListener(c.listener);
    EXPECT_NEAR(Find("music1")->heard, c.heard, 1e-5);
  }
  object.SetPosition({60, 12, 0});  // the sound moves with its object, 7 units from the listener
  // The listener is still at 60, 5 from the last row. The mixer's update is what picks up the
  // object's new place.
  AudioMixer::Update(0.1f);
  EXPECT_NEAR(Find("music1")->heard, 0.8f * 0.5f, 1e-5);
  // The listener outlives the world, so it goes back to the origin for later tests.
  AudioMixer::SetListener({});
}

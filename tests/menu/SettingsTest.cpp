// The settings panel's volume levels: they scale what the game sets on each channel, stay within 0..1
// and are kept with the saved progress.
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/SaveStore.h"
#include "menu/SettingsPanel.h"
#include "support/WorldFixture.h"

using namespace engine;

// Sets volumes through SoundManager and the settings panel's buttons, then reads back the audio
// source, the levels and the save store. A channel plays at the game's volume times the player's
// level, and the two are kept apart.
class SettingsTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SaveStore::Close();
    SaveStore::DeleteAll();
    sound = &scene().CreateObject("SoundManager").AddComponent<SoundManager>();
    panel = &scene().CreateObject("Settings").AddComponent<SettingsPanel>();
  }
  SoundManager* sound = nullptr;
  SettingsPanel* panel = nullptr;
};

TEST_F(SettingsTest, TheVolumeLevelsScaleTheChannelsAndAreSaved) {
  SoundManager::SetLevels(0.5f, 0.25f);
  SoundManager::SetMusicVolume(0.8f);
  SoundManager::SetSoundVolume(1);
  // The game's 0.8 times the level 0.5.
  EXPECT_FLOAT_EQ(sound->musicAudio->volume, 0.4f);
  EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.8f) << "the game reads back what it set";
  EXPECT_FLOAT_EQ(SaveStore::GetFloat("SettingSoundVolume", 1), 0.25f);

  // More presses than it takes to get from 0.25 to 0, so the last ones push against the limit.
  for (int i = 0; i < 5; ++i) panel->SoundDown();
  EXPECT_FLOAT_EQ(SoundManager::SoundLevel(), 0) << "never below silence";
  for (int i = 0; i < 12; ++i) panel->MusicUp();
  EXPECT_FLOAT_EQ(SoundManager::MusicLevel(), 1);

  SoundManager::SetLevels(0.3f, 0.6f);
  auto& next = scene().CreateObject("NextScene").AddComponent<SoundManager>();  // a new scene's manager
  EXPECT_FLOAT_EQ(SoundManager::MusicLevel(), 0.3f);
  // The new manager starts from its own music volume of 0.5, not the 0.8 set earlier, so 0.15 is
  // expected.
  EXPECT_NEAR(next.musicAudio->volume, 0.5f * 0.3f, 1e-6f) << "the saved level applies in the next scene";
}

// A sound source on an object: heard the same everywhere by default, from its object with a spatial
// blend, and a range that makes no sense is reported once and mended.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// Starts the mixer before the source exists and shuts it down before the base fixture tears the
// scene down. The object stands at (10, 0, 0), and the distances expected below follow from that.
class AudioSourceTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    AudioMixer::Init(true);
    object_ = &scene().CreateObject("Bell");
    object_->SetPosition({10, 0, 0});
    source_ = &object_->AddComponent<AudioSource>();
    source_->clip = &clip_;
    source_->loop = true;
  }
  void TearDown() override {
    AudioMixer::Shutdown();
    WorldTest::TearDown();
  }
  // Held by the fixture because sources are given only its address; it has to outlive each Play
  // that uses it.
  AudioClip clip_{"bell", std::vector<int16_t>(1000, 100), 1000};
  SceneObject* object_ = nullptr;
  AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, BlendDecidesWhetherItIsHeardFromItsObject) {
  source_->Play();
  ASSERT_EQ(AudioMixer::Voices().size(), 1u);
  EXPECT_FALSE(AudioMixer::Voices()[0].placed) << "by default heard the same everywhere";
  EXPECT_FLOAT_EQ(AudioMixer::Voices()[0].heard, 1);

  source_->spatialBlend = 1;
  source_->minDistance = 0;
  source_->maxDistance = 20;
  // The second Play replaces the voice of the first, while PlayOneShot adds one of its own. That
  // makes two voices, not three.
  source_->Play();
  source_->PlayOneShot(&clip_, 0.5f);
  auto voices = AudioMixer::Voices();
  ASSERT_EQ(voices.size(), 2u) << "Play restarts the source's own voice";
  for (const auto& voice : voices) EXPECT_TRUE(voice.placed);
  EXPECT_FLOAT_EQ(voices[0].heard, 0.5f) << "10 of 20 units away";
  // The one-shot's volume of 0.5 multiplies the distance factor of 0.5, giving 0.25.
  EXPECT_FLOAT_EQ(voices[1].heard, 0.25f) << "the one-shot too";
}

TEST_F(AudioSourceTest, BadRangeIsReportedOnceAndMended) {
  struct Case {
    float blend, minDistance, maxDistance;
    const char* message;  // empty: a good range
  };
  const Case cases[] = {
      {1, 1, 20, ""},
      {0.5f, 0, 0.5f, ""},
      {1, 5, 5, "spatialBlend 1, minDistance 5, maxDistance 5 is no range"},
      {1, 8, 2, "spatialBlend 1, minDistance 8, maxDistance 2 is no range"},
      {3, 1, 20, "spatialBlend 3, minDistance 1, maxDistance 20 is no range"},
      {1, -4, 20, "spatialBlend 1, minDistance -4, maxDistance 20 is no range"},
  };
  Log::SetQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blend << " " << c.minDistance << " " << c.maxDistance);
    auto& source = scene().CreateObject("Bell").AddComponent<AudioSource>();
    source.clip = &clip_;
    source.spatialBlend = c.blend;
    source.minDistance = c.minDistance;
    source.maxDistance = c.maxDistance;
    Log::Clear();
    // Played twice with the log cleared just before, so a report repeated on each Play would show
    // up as two entries.
    source.Play();
    source.Play();
    if (*c.message == '\0') {
      EXPECT_TRUE(Log::Kept().empty());
    } else {
      ASSERT_EQ(Log::Kept().size(), 1u) << "once per source";
      EXPECT_NE(Log::Kept()[0].text.find("AudioSource on 'Bell': " + std::string(c.message)),
                std::string::npos)
          << Log::Kept()[0].text;
    }
    // A mended range must still give a loudness from 0 to 1, whatever the bad values were.
    const auto voices = AudioMixer::Voices();
    ASSERT_FALSE(voices.empty());
    EXPECT_GE(voices.back().heard, 0);
    EXPECT_LE(voices.back().heard, 1);
    // Stopped here so that this source does not play on beside the one made for the next case.
    source.Stop();
  }
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace engine

// The ads settings file: the shipped one reads, each kind of mistake is named by field, and a bad file
// leaves ads off with the game going on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/AdsSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "support/RunGame.h"

using engine::Log;
using engine::Resources;

// The resource roots, the settings and the log are shared by the whole program, so each test gives
// them back as it would like to find them.
class AdsSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Resources::SetRoots({INKBLADE_ASSETS});
    AdsSettings::Set({});
    Log::SetQuiet(false);
    Log::Clear();
  }
};

TEST_F(AdsSettingsTest, TheShippedSettingsRead) {
  Resources::SetRoots({INKBLADE_ASSETS});
  // Cleared first, so the check below sees what this load wrote and nothing older.
  Log::Clear();
  AdsSettings::Load();
  EXPECT_TRUE(AdsSettings::AdsOn());
  EXPECT_FALSE(Log::Contains("ads.json")) << "no complaint about the shipped file";
  EXPECT_EQ(AdsSettings::Current().timePerWatch, 90);
}

// Each row has one mistake and the part of the message that must name it. The search is for a
// substring, so the message may say more.
TEST_F(AdsSettingsTest, EachMistakeIsNamedByItsField) {
  const struct {
    const char* data;
    const char* error;
  } cases[] = {
      {R"({"fill": 1.5})", "fill: wants a number from 0 to 1, got 1.5"},
      {R"({"skip": "often"})", "skip: wants a number from 0 to 1"},
      {R"({"loadDelay": -1})", "loadDelay: wants a number from 0"},
      {R"({"enabled": 1})", "enabled: wants true or false"},
      {R"({"fil": 1})", "fil: not a setting of ads"},
      {R"([1, 2])", "wants an object"},
  };
  for (const auto& c : cases) {
    AdsSettings read;
    // A marker value: if Read stored anything before it refused the file, such as the 1.5 of the
    // first row, this would no longer be 0.25.
    read.fill = 0.25f;
    std::string error;
    EXPECT_FALSE(AdsSettings::Read(nlohmann::json::parse(c.data), read, error)) << c.data;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.data << " gave: " << error;
    EXPECT_EQ(read.fill, 0.25f) << "a refused file changes nothing";
  }
  AdsSettings read;
  std::string error;
  // The ends of the range, 0 and 1, are themselves allowed.
  ASSERT_TRUE(AdsSettings::Read(nlohmann::json::parse(R"({"fill": 0, "failure": 1, "enabled": false})"), read,
                                error));
  EXPECT_EQ(read.fill, 0);
  EXPECT_EQ(read.failure, 1);
  EXPECT_FALSE(read.enabled);
}

TEST_F(AdsSettingsTest, ABadFileIsReportedAndLeavesAdsOff) {
  const auto dir = testing_support::TempDir("ads-settings");
  std::filesystem::create_directories(dir / "settings");
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"failure": 2})", "settings/ads.json: failure: wants a number from 0 to 1"},
      {R"({"fill": )", "settings/ads.json:1:"},  // not JSON at all
  };
  // The complaints are expected here and are read back through Contains.
  Log::SetQuiet(true);
  for (const auto& c : cases) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it.
    std::ofstream(dir / "settings" / "ads.json") << c.text;
    // The test's folder stands first, so its file is found ahead of the shipped one.
    Resources::SetRoots({dir, INKBLADE_ASSETS});
    Log::Clear();
    AdsSettings::Load();
    EXPECT_FALSE(AdsSettings::AdsOn()) << c.text;
    EXPECT_TRUE(Log::Contains(c.error)) << c.text;
    EXPECT_TRUE(Log::Contains("ads are off")) << c.text;
  }
}

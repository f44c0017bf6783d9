// Lasers: a straight beam stops at the first thing in its way; a bouncing beam turns at mirrors, shows a
// glow at each contact and ends its last free segment with the length it has left.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/object/Object.h"
#include "world/LaserObstacle.h"

using namespace engine;
using namespace hazard_test;

namespace {

// Runs LaserObstacle components through whole frames and checks what they leave behind: the drawn
// line's points, the contact glows and the player's health. A test places walls, mirrors or a
// player, builds one laser with its start and end markers as children, steps frames and compares.
// The straight cases come from a table, while the bouncing ones set up their mirrors by hand. The
// last test runs no frames and only asks the component which of its fields are missing.
class LaserTest : public HazardTest {
 protected:
  LaserObstacle& Laser(Vec2 start, Vec2 end, LaserObstacle::Type type, float startDegrees = 0) {
    auto& o = scene().CreateObject("Laser");
    o.SetPosition({start.x, start.y, 0});
    auto& from = scene().CreateObject("Start", &o);
    from.SetPosition({start.x, start.y, 0});
    from.SetLocalEulerAngles({0, 0, startDegrees});
    auto& to = scene().CreateObject("End", &o);
    to.SetPosition({end.x, end.y, 0});
    auto& laser = o.AddComponent<LaserObstacle>();
    laser.type = type;
    laser.startPoint = &from;
    laser.endPoint = &to;
    laser.damage = 30;
    laser.reflectLayer = LayerMask::Of(kMirrors);
    laser.laserContactFX = Make({{"name", "Glow"}}, "Glow");
    return laser;
  }
  // Returns a copy, so a list taken before a later frame keeps the old beam. Without a line
  // renderer the list is empty, and the size check in the test fails instead of a null pointer
  // being read.
  static std::vector<Vec3> Points(const LaserObstacle& l) {
    return l.lineRen ? l.lineRen->points : std::vector<Vec3>{};
  }
  // A glow that was never made, one that is gone and one that is switched off all count as not
  // shown, so the checks for hidden glows hold in each of these cases.
  static bool GlowShown(const LaserObstacle& l, size_t i) {
    return i < l.contactFXList.size() && l.contactFXList[i].get() && l.contactFXList[i].get()->activeSelf();
  }
};

struct StraightCase {
  const char* name;
  bool wall;
  float expectEndX;
  int expectHealth;
};

class StraightLaser : public LaserTest, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(StraightLaser, StopsAtTheFirstThingInItsWay) {
  const StraightCase& c = GetParam();
  Floor(-5, 15, 0);
  Player& p = MakePlayer({6, 0.5f});
  // The wall spans x from 2.75 to 3.25 and y from 0 to 3, so a beam at height 0.5 meets its left
  // side at 2.75, before it can reach the player at 6.
  if (c.wall) Box({3, 1.5f}, {0.5f, 3});
  LaserObstacle& laser = Laser({0, 0.5f}, {10, 0.5f}, LaserObstacle::Type::Normal);
  Frames(2, dt);
  auto points = Points(laser);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 0, 1e-4f);
  EXPECT_NEAR(points[1].x, c.expectEndX, 0.02f);
  // Two frames have run, yet the expected loss is a single hit of 30 (100 to 70): touching the
  // beam for a second frame must not hurt again at once.
  EXPECT_EQ(p.Health(), c.expectHealth);
  EXPECT_TRUE(GlowShown(laser, 0));
  EXPECT_NEAR(laser.contactFXList[0].get()->position().x, c.expectEndX, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StraightLaser,
                         ::testing::Values(StraightCase{"HitsThePlayer", false, 5.75f, 70},
                                           StraightCase{"WallSparesThePlayerBehindIt", true, 2.75f, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaserTest, EndsAtItsEndPointWhenNothingIsInTheWay) {
  LaserObstacle& laser = Laser({0, 0.5f}, {10, 0.5f}, LaserObstacle::Type::Normal);
  Frames(1, dt);
  auto points = Points(laser);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[1].x, 10, 1e-4f);
}

// Up from the start, left at the first mirror, down at the second, right at the third.
TEST_F(LaserTest, ThreeMirrorsDrawFourPointsAndThreeGlows) {
  Mirror({0, 5}, -45);
  SceneObject& second = Mirror({-5, 5}, 45);
  Mirror({-5, 0}, -45);
  LaserObstacle& laser = Laser({0, 0}, {0, 0}, LaserObstacle::Type::Reflect);
  Frames(1, dt);
  auto points = Points(laser);
  // One point for the start and one for each of the three contacts. The third mirror ends the line
  // at about (-5, 0), so there is no free segment here.
  ASSERT_EQ(points.size(), 4u);
  EXPECT_NEAR(points[1].x, 0, 0.01f);
  EXPECT_NEAR(points[1].y, 5, 0.1f);
  EXPECT_NEAR(points[2].x, -5, 0.2f);
  EXPECT_NEAR(points[3].y, 0, 0.2f);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(GlowShown(laser, i)) << i;
    // Point 0 is the start, so glow i belongs to point i + 1.
    EXPECT_NEAR(laser.contactFXList[i].get()->position().x, points[i + 1].x, 1e-4f) << i;
  }

  second.SetActive(false);  // the beam now runs off to the left after the first mirror
  Frames(1, dt);
  // Start, first mirror and free end. The list must shrink from four points, with nothing kept
  // from the frame before.
  EXPECT_EQ(Points(laser).size(), 3u);
  EXPECT_TRUE(GlowShown(laser, 0));
  EXPECT_FALSE(GlowShown(laser, 1)) << "the free segment's end";
  EXPECT_FALSE(GlowShown(laser, 2)) << "no glow left behind on the third mirror";
}

TEST_F(LaserTest, AFreeLastSegmentTakesTheLengthLeftAndHidesItsGlow) {
  Mirror({0, 5}, -45);
  Mirror({-5, 5}, 45);
  LaserObstacle& laser = Laser({0, 0}, {0, 0}, LaserObstacle::Type::Reflect);
  Frames(1, dt);
  auto points = Points(laser);
  ASSERT_EQ(points.size(), 4u);
  // Each bounce starts a tenth of the (unscaled) reflected vector off the mirror, and only the hit
  // distances count against the length.
  Vec2 p0 = points[0].xy(), p1 = points[1].xy(), p2 = points[2].xy(), p3 = points[3].xy();
  float d1 = Vec2::Distance(p0, p1);
  Vec2 origin2 = p1 + Vec2{-d1, 0} * 0.1f;
  float d2 = Vec2::Distance(origin2, p2);
  float lastSegment = Vec2::Distance(p2, p3);
  // With contacts at exactly 5 units, d1 is 5, the second ray starts 0.5 off the mirror and d2 is
  // 4.5. The last ray starts 0.45 below the second mirror and runs for laserLength - 9.5, so the
  // drawn segment measures laserLength - 9.05.
  EXPECT_NEAR(lastSegment, 0.1f * d2 + (laser.laserLength - d1 - d2), 0.01f);
  EXPECT_NEAR(p3.x, p2.x, 0.01f) << "it leaves the second mirror straight down";
  EXPECT_TRUE(GlowShown(laser, 0));
  EXPECT_TRUE(GlowShown(laser, 1));
  EXPECT_FALSE(GlowShown(laser, 2));
}

}  // namespace

namespace {

// The same laser is asked three times as it is filled in. The type is switched while endPoint is
// still null, which shows that the need for an end depends on the type; an empty string means no
// problem was found.
TEST_F(HazardTest, AStraightBeamNeedsBothEndsABouncingOneOnlyItsStart) {
  auto& laser = scene().CreateObject("Laser").AddComponent<LaserObstacle>();
  EXPECT_NE(laser.DataProblem().find("LaserObstacle.startPoint"), std::string::npos);
  laser.startPoint = &scene().CreateObject("Start");
  EXPECT_NE(laser.DataProblem().find("LaserObstacle.endPoint"), std::string::npos);
  laser.type = LaserObstacle::Type::Reflect;
  EXPECT_EQ(laser.DataProblem(), "");
}

}  // namespace

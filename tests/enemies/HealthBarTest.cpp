// The floating health bar: hidden until a change, shown for a moment, faded, removed at zero, and kept
// over its enemy.
#include "enemies/EnemyScene.h"

using namespace engine;
using namespace enemy_test;

namespace {
class HealthBarTest : public EnemyTest {
 protected:
  // The enemy behind the bar is kept in the member, so a test can move or destroy it later;
  // another call points the member at the new enemy.
  HealthBarEnemyNew& Bar() {
    enemy = &MakeEnemy({}, {2, 1});
    return *enemy->healthBar;
  }
  TestEnemy* enemy = nullptr;
};
// Sums both images: 2 means bar and background are both opaque, 0 that both are transparent.
float Alpha(const HealthBarEnemyNew& bar) {
  return bar.barImage->color.a + bar.backgroundImage->color.a;
}
}  // namespace

TEST_F(HealthBarTest, HiddenUntilAChangeThenShownAndFaded) {
  HealthBarEnemyNew& bar = Bar();
  EXPECT_EQ(Alpha(bar), 0);
  EXPECT_EQ(bar.healthBar->localScale().x, 1);
  bar.UpdateValue(0.5f);
  EXPECT_EQ(Alpha(bar), 2);
  EXPECT_EQ(bar.healthBar->localScale().x, 0.5f);
  // Stops two frames short of showTime, so rounding cannot carry the check into the fade.
  Frames(int(bar.showTime / kFrame) - 2);
  EXPECT_EQ(Alpha(bar), 2) << "stays for showTime";
  bar.UpdateValue(0.4f);  // a new change starts the wait again
  Frames(int(bar.showTime / kFrame) - 2);
  EXPECT_EQ(Alpha(bar), 2);
  // hideSpeed counts as seconds here; the six extra frames cover the two left of the wait, plus
  // some slack.
  Frames(int((bar.hideSpeed) / kFrame) + 6);
  EXPECT_EQ(Alpha(bar), 0);
  EXPECT_EQ(bar.barImage->color.r, bar.oriBarImage.r) << "only the alpha fades";
}

TEST_F(HealthBarTest, NothingLeftRemovesTheBar) {
  for (float fraction : {0.f, -0.3f}) {
    HealthBarEnemyNew& bar = Bar();
    // The reference turns false once the object is gone, so it can be tested when bar itself must
    // no longer be touched.
    ObjectRef barObject = &bar.gameObject();
    bar.UpdateValue(fraction);
    Frames(1);
    EXPECT_FALSE(bool(barObject)) << fraction;
    World::Get().Reset();
  }
}

TEST_F(HealthBarTest, FollowsItsEnemyAndGoesWithIt) {
  HealthBarEnemyNew& bar = Bar();
  ObjectRef barObject = &bar.gameObject();
  enemy->gameObject().SetPosition({5, 3, 0});
  Frames(1);
  EXPECT_EQ(barObject->position(), (Vec3{5, 3 + enemy->healthBarOffset.y, 0}));
  enemy->gameObject().SetLocalScale({-1, 1, 1});
  Frames(1);
  EXPECT_LT(bar.gameObject().localScale().x, 0) << "mirrored with its enemy";
  Destroy(enemy->gameObject());
  Frames(2);
  EXPECT_FALSE(bool(barObject));
}

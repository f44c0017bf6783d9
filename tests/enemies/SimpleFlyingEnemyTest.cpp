// The flitting flier: the stretch it crosses, its stings (at most one per rateDamage, never on a hiding
// or god-mode player) and its death.
#include "enemies/GroundEnemyScene.h"
#include "enemies/SimpleFlyingEnemy.h"

using namespace engine;
using namespace enemy_test;

namespace {
class SimpleFlyingEnemyTest : public GroundEnemyTest {
 protected:
  void SetUp() override {
    GroundEnemyTest::SetUp();
    player->rateGetDmg = 0;  // no blinking after a hit: only the moth's own rate holds stings apart
    // Each sting costs 1 health in these tests, so 100 leaves the player alive through all the
    // cases.
    player->maxHealth = 100;
    player->GiveHealth(100, nullptr);
  }
  // The collider is in place before the enemy component is added, and two frames run before the
  // moth is returned. Tests set its fields after that.
  SimpleFlyingEnemy& MakeMoth(Vec2 at = {0, 2}) {
    auto& o = scene().CreateObject("Moth");
    o.SetLayer(Layer("Enemies"));
    o.SetPosition({at.x, at.y, 0});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({0.6f, 0.5f});
    box.SetIsTrigger(true);
    auto& moth = o.AddComponent<SimpleFlyingEnemy>();
    Frames(2);
    return moth;
  }
  /// The stings the player takes while in touch with `moth` for `seconds`.
  int StingsOver(SimpleFlyingEnemy& moth, float seconds) {
    auto& body = *player->gameObject().GetComponent<BoxCollider2D>();
    int stings = 0;
    // Steps in frames and not in one long wait, so the moth gets a chance to sting in each frame
    // of the contact.
    for (int i = 0; i * kFrame < seconds; ++i) {
      const int before = player->Health();
      // The contact is reported by hand, so the count does not depend on where the moth and the
      // player stand.
      moth.OnTriggerStay2D(body);
      if (player->Health() < before) ++stings;
      Frames(1);
    }
    return stings;
  }
};
}  // namespace

TEST_F(SimpleFlyingEnemyTest, ItStingsAtMostOncePerRateAndNeverAHiddenOrGodModePlayer) {
  struct Case {
    const char* name;
    std::function<void(Player&)> set;
    // With a rate of 0.5 s, 1.2 s of touch has room for stings at about 0, 0.5 and 1.0 s: three.
    int stings;
  };
  const Case cases[] = {
      {"in touch for 1.2 s at one sting per 0.5 s", [](Player&) {}, 3},
      {"hiding", [](Player& p) { p.gameObject().SetLayer(*Layers::NameToLayer("HidingZone")); }, 0},
      {"in god mode", [](Player& p) { p.GodMode = true; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleFlyingEnemy& moth = MakeMoth();
    moth.rateDamage = 0.5f;
    moth.makeDamage = 1;
    c.set(*player);
    EXPECT_EQ(StingsOver(moth, 1.2f), c.stings);
    // The player is shared by the cases, so what a case changed is put back before the next one.
    player->GodMode = false;
    player->gameObject().SetLayer(Layer("Player"));
    Destroy(moth.gameObject());
    Frames(1);
  }
}

TEST_F(SimpleFlyingEnemyTest, ItFliesWithinItsStretchAndFacesItsWay) {
  SimpleFlyingEnemy& moth = MakeMoth({0, 2});
  // minX and maxX are distances to the left and right of the starting point: from x = 0 the
  // stretch is -1 to 2, as checked below.
  moth.minX = 1;
  moth.maxX = 2;
  moth.speedX = 4;
  float lo = 0, hi = 0;
  bool facedRight = false;
  for (int i = 0; i * kFrame < 4; ++i) {
    Frames(1);
    lo = std::min(lo, X(moth));
    hi = std::max(hi, X(moth));
    // The half turn may read as 180 or -180, so its size is compared and not its sign.
    if (moth.isMovingRight) facedRight = facedRight || std::fabs(moth.gameObject().localEulerAngles().y) > 90;
  }
  EXPECT_NEAR(lo, -1, 0.1f);
  EXPECT_NEAR(hi, 2, 0.1f);
  EXPECT_TRUE(facedRight) << "turned about the vertical axis while flying right";
}

TEST_F(SimpleFlyingEnemyTest, ItDiesBelowOneHealthAndIsRemoved) {
  SimpleFlyingEnemy& moth = MakeMoth();
  moth.health = 40;
  moth.currentHealth = 40;
  // 40 - 39 leaves 1, which is still alive; the next point brings it to 0 and death.
  moth.TakeDamage(39, {}, nullptr, {});
  EXPECT_FALSE(moth.isDead());
  moth.TakeDamage(1, {}, nullptr, {});
  EXPECT_TRUE(moth.isDead());
  // isDead answers at once but the object goes later, so a little over a second is played first.
  Frames(int(1.1f / kFrame));
  EXPECT_TRUE(FindObjectsOfType<SimpleFlyingEnemy>().empty());
}

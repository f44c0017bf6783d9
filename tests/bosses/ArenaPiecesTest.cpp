// The arena's pieces: the gate, the flame column, and the attack order's data.
#include "bosses/Attacks.h"
#include "bosses/Boss_SuperAttackFlame.h"
#include "bosses/CloseGateBoss.h"
#include "bosses/BossScene.h"

using namespace engine;
using namespace boss_test;

// Each case builds its own arena with SetUp and takes it down with TearDown, so the second gate
// and player start afresh.
TEST_F(BossTest, TheGateSlidesToItsClosedHeightOnceThePlayerIsThroughAndStays) {
  struct Case {
    CloseGateBoss::MoveType type;
    float startY, endY;
    // Frames the slide takes at 0.1 units a frame: from -3 to 3 is 6 units, so 60 frames; from 4.5
    // to -3 is 7.5 units, so 75.
    int frames;
  };
  for (const Case c : {Case{CloseGateBoss::MoveType::Down2Up, -3, 3, 60},
                       Case{CloseGateBoss::MoveType::Up2Down, 4.5f, -3, 75}}) {
    SetUp();
    Player& p = ArenaWithPlayer({0, 0.5f});
    auto& o = scene().CreateObject("GateTrigger");
    auto& gate = scene().CreateObject("Gate", &o);
    gate.SetLocalPosition({0, c.startY, 0});
    auto& g = o.AddComponent<CloseGateBoss>();
    g.TheGate = &gate;
    g.moveType = c.type;
    Frames(5, dt);
    EXPECT_EQ(gate.position().y, c.startY) << "open until the player walks in";
    auto& body = *p.gameObject().GetComponent<Collider2D>();
    g.OnTriggerEnter2D(body);
    // One frame short of the full count the gate must still be off its end. The two frames that
    // follow leave one to spare for rounding in the summed steps, yet the comparison is exact, so
    // the gate has to land on the end value itself.
    Frames(c.frames - 1, dt);
    EXPECT_NE(gate.position().y, c.endY) << "a tenth of a unit a frame";
    Frames(2, dt);
    EXPECT_EQ(gate.position().y, c.endY);
    // A second entry after closing must not start the slide again or send the gate back.
    g.OnTriggerEnter2D(body);
    Frames(30, dt);
    EXPECT_EQ(gate.position().y, c.endY);
    TearDown();
  }
}

TEST_F(BossTest, AManualGateClosesOnlyWhenTold) {
  Player& p = ArenaWithPlayer({0, 0.5f});
  auto& o = scene().CreateObject("GateTrigger");
  auto& gate = scene().CreateObject("Gate", &o);
  auto& g = o.AddComponent<CloseGateBoss>();
  g.TheGate = &gate;
  g.SetManual();
  // In manual mode the player's entry alone leaves the gate inactive; ActiveTheGate is what sets
  // it going.
  g.OnTriggerEnter2D(*p.gameObject().GetComponent<Collider2D>());
  Frames(5, dt);
  EXPECT_FALSE(g.active);
  g.ActiveTheGate();
  // The gate starts at y 0 and moveType is left at its default, which closes at -3. That is 3
  // units, or 30 frames at 0.1 a frame, so 40 are enough.
  Frames(40, dt);
  EXPECT_EQ(gate.position().y, -3);
}

TEST_F(BossTest, AFlameColumnLightsOnlyOverGroundAndHurtsOnce) {
  for (const bool overGround : {true, false}) {
    SetUp();
    // The floor ends at x 20, so a player at x 40 has no ground beneath him and the column finds
    // nowhere to stand.
    Player& p = ArenaWithPlayer(overGround ? Vec2{2, 0.5f} : Vec2{40, 30});
    auto& o = scene().CreateObject("Flame");
    o.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& look = scene().CreateObject("Fire", &o);
    auto& flame = o.AddComponent<Boss_SuperAttackFlame>();
    flame.layerGround = LayerMask::Of(kGround);
    flame.timeOn = 0.3f;
    flame.damage = 20;
    flame.FX1 = {&look};
    const int before = p.Health();
    Frame(dt);
    EXPECT_EQ(flame.isPlaced(), overGround);
    EXPECT_FALSE(look.activeSelf()) << "dark until it lights";
    if (overGround) {
      EXPECT_NEAR(o.position().x, 2, 0.01f) << "placed on the ground under the player";
    }
    bool lit = false;
    Ref<Boss_SuperAttackFlame> column(&flame);  // a column with no ground under it goes away
    // The column is tested before isLit is asked, so a destroyed column reads as unlit and is not
    // touched. One second is well past the 0.3 s of timeOn.
    RunUntil([&] { return lit = column && column->isLit(); }, 1);
    EXPECT_EQ(lit, overGround);
    if (overGround) {
      EXPECT_TRUE(look.activeSelf());
      auto& body = *p.gameObject().GetComponent<Collider2D>();
      // Two entries in a row with no frame between them: the second must find the hit already
      // spent, so the health drops by 20 and not by 40.
      flame.OnTriggerEnter2D(body);
      flame.OnTriggerEnter2D(body);
      EXPECT_EQ(p.Health(), before - 20) << "one hit per column";
    }
    TearDown();
  }
}

TEST(AttackOrderData, AStepNamesItsAttacksAndRefusesBadOnes) {
  struct Case {
    const char* json;
    const char* error;  // empty: accepted
  };
  // An absent list and an empty one give different messages, and a bad entry is reported with its
  // index. The case with only delayMin 2 is not refused for its delays, because the default
  // delayMax is also 2.
  for (const Case c : {Case{R"({"delayMin": 0.5, "delayMax": 1, "attackRandomList": ["Boomerang", "None"]})", ""},
                       Case{R"({"attackRandomList": ["Punch"]})", "attackRandomList[0]: unknown value 'Punch'"},
                       Case{R"({"attackRandomList": []})", "attackRandomList: must not be empty"},
                       Case{R"({"delayMin": 2})", "attackRandomList: must be set"},
                       Case{R"({"delayMin": 2, "delayMax": 1, "attackRandomList": ["None"]})", "delayMax is below"},
                       Case{R"({"delay": 2, "attackRandomList": ["None"]})", "unknown key 'delay'"}}) {
    AttackOrder step;
    std::string error;
    const bool ok = FieldCodec<AttackOrder>::Read(nlohmann::json::parse(c.json), step, error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.json;
    // The expected text only has to occur somewhere in the message, so a case may give just its
    // beginning, as "delayMax is below" does.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
  }
  AttackOrder step;
  std::string error;
  ASSERT_TRUE(FieldCodec<AttackOrder>::Read(
      nlohmann::json::parse(R"({"delayMin": 0.5, "attackRandomList": ["FlyingThrow"]})"), step, error));
  EXPECT_EQ(step.delayMin, 0.5f);
  EXPECT_EQ(step.delayMax, 2) << "the default";
  EXPECT_EQ(step.attackRandomList, std::vector<Attacks>{Attacks::FlyingThrow});
}

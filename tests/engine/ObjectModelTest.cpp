// Transforms, mirroring, named operations and templates.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {
enum class Mood { Calm, Angry };
// The initialiser runs before the tests start and gives the enum's values their names. The
// variable exists just to make that call happen, hence the attribute against an unused warning.
[[maybe_unused]] const bool kMoodNames = DeclareEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});

// Holds one field for each kind of value the template tests write. The fields lastInt and lastText
// are left out of Declare: they record the arguments that operations receive, and data cannot set
// them.
class Lamp : public Component {
 public:
  float brightness = 1;
  int count = 0;
  bool on = false;
  std::string label;
  Vec2 size{1, 1};
  Color tint;
  Mood mood = Mood::Calm;
  LayerMask mask;
  std::vector<int> steps;
  // In data both references are written as a path from the object that holds the component, such
  // as "Wick/Flame". A Ref to a component takes that component from the object the path leads to.
  ObjectRef target;
  Ref<Lamp> partner;
  int lastInt = 0;
  std::string lastText;
  void Toggle() { on = !on; }
  // Writes lastInt and not count, so a value sent by an operation cannot be mistaken for one
  // loaded from a template.
  void SetCount(int c) { lastInt = c; }
  void Say(const std::string& text) { lastText = text; }
  // Data and SendMessage reach what is declared here and nothing else; a key without a declaration
  // is refused as an unknown field.
  static void Declare(TypeBuilder<Lamp>& t) {
    t.Field("brightness", &Lamp::brightness);
    t.Field("count", &Lamp::count);
    t.Field("on", &Lamp::on);
    t.Field("label", &Lamp::label);
    t.Field("size", &Lamp::size);
    t.Field("tint", &Lamp::tint);
    t.Field("mood", &Lamp::mood);
    t.Field("mask", &Lamp::mask);
    t.Field("steps", &Lamp::steps);
    t.Field("target", &Lamp::target);
    t.Field("partner", &Lamp::partner);
    t.Op("Toggle", &Lamp::Toggle);
    t.Op("SetCount", &Lamp::SetCount);
    t.Op("Say", &Lamp::Say);
  }
};
// Declared checks and a base whose fields and operations a derived type inherits.
class Bulb : public Component {
 public:
  int watts = 40;
  const ObjectTemplate* glow = nullptr;
  int flashes = 0;
  void Flash() { ++flashes; }
  static void Declare(TypeBuilder<Bulb>& t) {
    // Both bounds are part of the allowed range: 0 is refused as below 1, and 500 as above 200.
    t.Field("watts", &Bulb::watts).Min(1).Max(200);
    // The check falls on a value written in data. A template that leaves glow out still loads, as
    // the inheritance test shows, although the member starts as null.
    t.Field("glow", &Bulb::glow).NotNull();
    t.Op("Flash", &Bulb::Flash);
  }
};
class ColouredBulb : public Bulb {
 public:
  Color colour;
  static void Declare(TypeBuilder<ColouredBulb>& t) {
    // Brings in watts with its bounds, glow and the Flash operation. Faults in them are reported
    // under the derived type's name.
    t.Inherit<Bulb>();
    t.Field("colour", &ColouredBulb::colour);
  }
};

// Never registered: it must still be updated, and said so.
class Unlisted : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
}  // namespace

INKBLADE_COMPONENT(Lamp)
INKBLADE_COMPONENT(Bulb)
INKBLADE_COMPONENT(ColouredBulb)

class ObjectModelTest : public testing_support::WorldTest {};

// The child's local offset (2, 1) is followed through different parent transforms. Two of them
// mirror it, by a negative x scale and by a half turn about y, and both must put it in the same
// place.
TEST_F(ObjectModelTest, HierarchyTransformsAndMirroring) {
  auto& parent = scene().CreateObject("p");
  parent.SetLocalPosition({10, 5, 0});
  auto& child = scene().CreateObject("c", &parent);
  child.SetLocalPosition({2, 1, 0});
  EXPECT_EQ(child.position(), (Vec3{12, 6, 0}));

  parent.SetLocalScale({-1, 1, 1});  // the player's way to face left
  // The parent's scale turns the offset 2 into -2 before its position is added: 10 - 2 = 8.
  EXPECT_NEAR(child.position().x, 8, 1e-5);
  EXPECT_TRUE(child.IsMirrored());

  parent.SetLocalScale({1, 1, 1});
  parent.SetLocalEulerAngles({0, 180, 0});  // the enemies' way
  EXPECT_NEAR(child.position().x, 8, 1e-5);
  EXPECT_NEAR(child.position().y, 6, 1e-5);
  EXPECT_TRUE(child.IsMirrored());

  // A quarter turn takes the offset (2, 1) to (-1, 2), so the child stands at (9, 7). A turn about
  // z does not flip the image, so mirroring ends.
  parent.SetLocalEulerAngles({0, 0, 90});
  EXPECT_NEAR(child.position().x, 9, 1e-5);
  EXPECT_NEAR(child.position().y, 7, 1e-5);
  EXPECT_FALSE(child.IsMirrored());

  // World placement kept across re-parenting; world <-> local round trip.
  child.SetParent(nullptr);
  EXPECT_NEAR(child.position().x, 9, 1e-5);
  // The parent still stands at (10, 5) with its quarter turn. The offset to (3, 4) is (-7, -1),
  // which turned back gives the local point (-1, 7).
  Vec2 local = parent.InverseTransformPoint({3, 4});
  Vec2 back = parent.TransformPoint(local);
  EXPECT_NEAR(back.x, 3, 1e-5);
  EXPECT_NEAR(back.y, 4, 1e-5);
}

// SendMessage returns how many components answered, so two lamps on one object give 2 and an
// unknown name gives 0.
TEST_F(ObjectModelTest, NamedOperationsReachEveryComponentThatHasThem) {
  auto& o = scene().CreateObject("o");
  auto& a = o.AddComponent<Lamp>();
  auto& b = o.AddComponent<Lamp>();
  EXPECT_EQ(o.SendMessage("Toggle"), 2);
  EXPECT_TRUE(a.on && b.on);
  EXPECT_EQ(o.SendMessage("Nobody"), 0) << "no error when nothing answers";
  o.SendMessage("SetCount", 7);
  EXPECT_EQ(a.lastInt, 7);
  // A float sent to an operation that takes an int is cut towards zero, so 2.9 arrives as 2.
  o.SendMessage("SetCount", 2.9f);
  EXPECT_EQ(a.lastInt, 2);
  o.SendMessage("Say", std::string("hi"));
  EXPECT_EQ(b.lastText, "hi");
}

TEST_F(ObjectModelTest, TemplateFieldsAndReferences) {
  nlohmann::json data = R"({
    "name": "Lantern", "tag": "Checkpoint", "position": [1, 2, 0],
    "components": [{ "type": "Lamp", "brightness": 2.5, "count": 3, "on": true, "label": "x",
                     "size": [2, 3], "tint": "#ff0000", "mood": "Angry", "mask": ["Default", "UI"],
                     "steps": [1, 2, 3], "target": "Wick/Flame", "partner": "Wick" }],
    "children": [{ "name": "Wick", "components": [{ "type": "Lamp" }],
                   "children": [{ "name": "Flame", "active": false }] }]
  })"_json;
  std::vector<std::string> errors;
  auto t = Templates::FromJson(data, "lantern.json", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  // Two copies are made from one template to show that their references do not point into each
  // other. The position given here replaces the root position written in the data.
  SceneObject* a = Instantiate(*t, {5, 5, 0});
  SceneObject* b = Instantiate(*t, {9, 9, 0});
  ASSERT_TRUE(a && b);
  auto* lamp = a->GetComponent<Lamp>();
  EXPECT_FLOAT_EQ(lamp->brightness, 2.5f);
  EXPECT_EQ(lamp->count, 3);
  EXPECT_TRUE(lamp->on);
  EXPECT_EQ(lamp->size, (Vec2{2, 3}));
  // A colour of six hex digits has no alpha part and comes out fully opaque.
  EXPECT_EQ(lamp->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(lamp->mood, Mood::Angry);
  // The mask has one bit for each named layer: bit 0 for Default and bit 5 for UI.
  EXPECT_EQ(lamp->mask.value, (1u << 0) | (1u << 5));
  EXPECT_EQ(lamp->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a->tag, "Checkpoint");
  EXPECT_EQ(a->position(), (Vec3{5, 5, 0}));
  // References point into their own copy.
  EXPECT_EQ(lamp->target.get(), a->FindPath("Wick/Flame"));
  EXPECT_EQ(lamp->partner.get(), a->FindChild("Wick")->GetComponent<Lamp>());
  EXPECT_EQ(b->GetComponent<Lamp>()->target.get(), b->FindPath("Wick/Flame"));
  EXPECT_FALSE(a->FindPath("Wick/Flame")->activeInHierarchy());
}

// Faults are placed by the path of names from the root, as in 'A/B'. A child without a usable name
// is given by its index, as in 'A/#0', and a root without one as '(root)'.
TEST_F(ObjectModelTest, TemplateErrorsNameFileObjectAndField) {
  struct Case {
    const char* data;
    const char* expected;
  };
  // Values are refused before they are converted. 3e9 is above the largest int, 2147483647.
  // 18000000000000000000 still fits an unsigned 64-bit number and is printed in full, while
  // 22000000000000000000 does not and is held and printed as a double. 1e300 fits a double but not
  // a float.
  const Case cases[] = {
      {R"({"name":"A","components":[{"type":"Nope"}]})", "bad.json: object 'A': unknown component 'Nope'"},
      {R"({"name":"A","components":[{"type":"Lamp","brightnes":1}]})",
       "bad.json: object 'A': component 'Lamp': unknown field 'brightnes'"},
      {R"({"name":"A","components":[{"type":"Lamp","brightness":"bright"}]})",
       "bad.json: object 'A': component 'Lamp': field 'brightness': expected a number, found a string"},
      {R"({"name":"A","children":[{"name":"B","components":[{"type":"Lamp","mood":"Sad"}]}]})",
       "bad.json: object 'A/B': component 'Lamp': field 'mood': unknown value 'Sad'"},
      {R"({"name":"A","components":[{"type":"Lamp","mask":["Nowhere"]}]})",
       "field 'mask': unknown layer 'Nowhere'"},
      {R"({"name":"A","layer":"Nowhere"})", "bad.json: object 'A': layer: unknown layer"},
      {R"({"name":"A","colour":1})", "bad.json: object 'A': unknown key 'colour'"},
      {R"({"name":"A","children":[{"template":"No/Such/Template"}]})", "unknown template 'No/Such/Template'"},
      {R"({"name":7})", "bad.json: object '(root)': name: expected a string"},
      {R"({"name":"A","children":[{"name":["B"]}]})", "bad.json: object 'A/#0': name: expected a string"},
      // Whole numbers: a fraction, and values an int cannot hold (converting them would be undefined).
      {R"({"name":"A","components":[{"type":"Lamp","count":2.5}]})",
       "field 'count': expected a whole number, found 2.5"},
      {R"({"name":"A","components":[{"type":"Lamp","count":3e9}]})", "field 'count': whole number 3000000000.0 is out of range"},
      {R"({"name":"A","components":[{"type":"Lamp","count":18000000000000000000}]})",
       "field 'count': whole number 18000000000000000000 is out of range"},
      {R"({"name":"A","components":[{"type":"Lamp","count":22000000000000000000}]})",
       "field 'count': whole number 2.2e+19 is out of range"},
      {R"({"name":"A","components":[{"type":"Lamp","steps":[1,1e30]}]})", "field 'steps': [1]: whole number"},
      {R"({"name":"A","components":[{"type":"Lamp","brightness":1e300}]})",
       "field 'brightness': number 1e+300 is too large"},
      {R"({"name":"A","components":[{"type":"Lamp","size":[1,1e300]}]})", "field 'size': number 1e+300"},
      {R"({"name":"A","components":[{"type":"Lamp","mood":7}]})",
       "field 'mood': no value 7; expected one of: Calm (0) Angry (1)"},
      // Declared checks.
      {R"({"name":"A","components":[{"type":"Bulb","watts":0}]})",
       "component 'Bulb': field 'watts': must be at least 1, found 0"},
      {R"({"name":"A","components":[{"type":"Bulb","watts":500}]})", "field 'watts': must be at most 200, found 500"},
      {R"({"name":"A","components":[{"type":"ColouredBulb","watts":-3}]})",
       "component 'ColouredBulb': field 'watts': must be at least 1"},
      {R"({"name":"A","components":[{"type":"Bulb","glow":null}]})", "component 'Bulb': field 'glow': must be set"},
  };
  Log::SetQuiet(true);
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    auto t = Templates::FromJson(nlohmann::json::parse(c.data), "bad.json", errors);
    // A template comes back even when the data is bad, with valid set to false, so the pointer can
    // be read here.
    EXPECT_FALSE(t->valid) << c.data;
    // This has to stop the test on an empty list, because the next check reads the first error.
    ASSERT_FALSE(errors.empty()) << c.data;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
  Log::SetQuiet(false);
}

TEST_F(ObjectModelTest, DanglingReferenceIsReported) {
  nlohmann::json data = R"({"name":"A","components":[{"type":"Lamp","target":"Missing"}]})"_json;
  std::vector<std::string> errors;
  auto t = Templates::FromJson(data, "dangling.json", errors);
  // Quiet does not stop lines from being kept: the report made while it is on is still found by
  // Contains below.
  Log::SetQuiet(true);
  Instantiate(*t, {0, 0, 0});
  Log::SetQuiet(false);
  // The report is looked for in the log, since Instantiate is given no list of errors to fill.
  EXPECT_TRUE(
      Log::Contains("dangling.json: object 'A': component 'Lamp': field 'target': no object 'Missing'"));
}

TEST_F(ObjectModelTest, InstantiateUnderParentKeepsWorldPlacement) {
  auto& parent = scene().CreateObject("p");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalScale({-1, 1, 1});
  std::vector<std::string> errors;
  auto t = Templates::FromJson(R"({"name":"Dust"})"_json, "dust.json", errors);
  // The parent stands at x = 10 and mirrors x, so world x = 12 needs a local x of -2: 10 +
  // (-1)(-2) = 12.
  SceneObject* o = Instantiate(*t, {12, 3, 0}, {}, &parent);
  EXPECT_EQ(o->parent(), &parent);
  EXPECT_NEAR(o->position().x, 12, 1e-5);
  EXPECT_NEAR(o->position().y, 3, 1e-5);
}

TEST_F(ObjectModelTest, InheritedFieldsAndOperationsReachTheDerivedType) {
  nlohmann::json data = R"({"name":"A","components":[{"type":"ColouredBulb","watts":60,"colour":"#ff0000"}]})"_json;
  std::vector<std::string> errors;
  auto t = Templates::FromJson(data, "bulb.json", errors);
  // The text is chosen with a check because a failure with an empty error list would otherwise
  // read past its end.
  ASSERT_TRUE(t->valid) << (errors.empty() ? "" : errors[0]);
  SceneObject* o = Instantiate(*t, {0, 0, 0});
  auto* bulb = o->GetComponent<ColouredBulb>();
  ASSERT_NE(bulb, nullptr);
  EXPECT_EQ(bulb->watts, 60);
  EXPECT_FLOAT_EQ(bulb->colour.r, 1);
  // Flash is declared by the base type alone; the count of 1 shows that the derived type answers
  // to it and does so once.
  EXPECT_EQ(o->SendMessage("Flash"), 1);
  EXPECT_EQ(bulb->flashes, 1);
}

TEST_F(ObjectModelTest, AnUnregisteredTypeStillUpdatesAndIsReported) {
  Log::SetQuiet(true);
  auto& o = scene().CreateObject("o");
  auto& c = o.AddComponent<Unlisted>();
  testing_support::StepWorld();
  testing_support::StepWorld();
  Log::SetQuiet(false);
  EXPECT_EQ(c.updates, 2);
  EXPECT_TRUE(Log::Contains("is not registered"));
  // The type has a name of its own at run time, but the lookup that data goes through does not
  // know it.
  EXPECT_EQ(TypeRegistry::Find(c.type()->name), nullptr) << "data cannot name it";
}

TEST_F(ObjectModelTest, AnArgumentOfTheWrongKindIsReportedOnce) {
  auto& o = scene().CreateObject("o");
  auto& lamp = o.AddComponent<Lamp>();
  Log::SetQuiet(true);
  // A string is not turned into a number, even when it holds digits. The same mistake is made
  // twice so that the count below can show the second one adds no report.
  o.SendMessage("SetCount", std::string("7"));
  o.SendMessage("SetCount", std::string("8"));
  o.SendMessage("SetCount", 2.0f);  // a number for a number is fine
  Log::SetQuiet(false);
  EXPECT_EQ(lamp.lastInt, 2);
  int reports = 0;
  // The comparison adds 1 for a matching line and 0 for another.
  for (const auto& line : Log::Kept()) reports += line.text.find("'SetCount' of 'Lamp' takes an int") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(ObjectModelTest, AnObjectIsNeverParentedUnderItsOwnChild) {
  auto& a = scene().CreateObject("a");
  auto& b = scene().CreateObject("b", &a);
  auto& c = scene().CreateObject("c", &b);
  // c is a grandchild of a, so accepting this would close the chain of parents into a loop that a
  // walk towards the root could not leave. The call is refused and the tree stays as it was; so is
  // an object as its own parent.
  a.SetParent(&c);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
  ASSERT_EQ(a.children().size(), 1u);
  a.SetParent(&a);
  EXPECT_EQ(a.parent(), nullptr);
}

// The interface: layout, hit testing through groups, pointers and touches, buttons, sliders, fades,
// keyboard and gamepad navigation, fill shapes, text wrapping and drawing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextLayout.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

namespace {

/// Writes down every pointer event it hears, as "down 0", "click -1", ...
class Probe : public Component, public IPointerHandler {
 public:
  // Events stay in the order they arrive, so a test can compare the whole sequence and not just
  // the counts.
  std::vector<std::string> heard;
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnPointerEnter(const PointerEvent& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Note("exit", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  int Count(const std::string& what) const {
    int n = 0;
    // The space after the word keeps one event name from matching a longer one, and the number
    // behind it is ignored, so events of all pointers are counted together.
    for (const auto& h : heard) n += h.rfind(what + " ", 0) == 0;
    return n;
  }

 private:
  void Note(const char* what, const PointerEvent& e) {
    // The mouse has the number -1 and fingers count from 0, so the text also tells which pointer
    // caused the event.
    heard.push_back(std::string(what) + " " + std::to_string(e.pointerId));
  }
};

/// A target for click actions.
class ClickCounter : public Component {
 public:
  int total = 0;
  // Left null unless a test wants to compare the order of actions and listeners; Add skips the
  // note then.
  std::vector<std::string>* order = nullptr;
  void Add(int n) {
    total += n;
    if (order) order->push_back("action");
  }
  // Registering the name lets a click action written as data call Add.
  static void Declare(TypeBuilder<ClickCounter>& t) { t.Op("Add", &ClickCounter::Add); }
};

}  // namespace

INKBLADE_COMPONENT(ClickCounter)

long AllocationsSoFar();  // CountedAllocations.cpp

class UiTest : public testing_support::WorldTest {
 protected:
  // Pointers and selection are static and outlive a world, so they are cleared before each test as
  // well as after it.
  void SetUp() override {
    WorldTest::SetUp();
    UiEvents::Reset();
    UiNavigation::Reset();
  }
  // The interface state is dropped while the world still stands, and the base class takes the
  // world down last.
  void TearDown() override {
    UiEvents::Reset();
    UiNavigation::Reset();
    WorldTest::TearDown();
  }

  // Returns the object and not the canvas component, since the helpers below need a parent for
  // their widgets.
  SceneObject& Canvas(int sortingOrder = 0, const std::string& name = "Canvas") {
    auto& o = scene().CreateObject(name);
    o.AddComponent<UiCanvas>().sortingOrder = sortingOrder;
    return o;
  }
  /// A widget w x h at (x, y) screen pixels from its parent's top-left corner.
  SceneObject& Box(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    auto& o = scene().CreateObject(name, &parent);
    auto& r = o.AddComponent<UiRect>();
    // Layout y runs upwards, so (0, 1) is the top-left corner of the parent. With the pivot on the
    // same corner, a y measured down the screen has to be negated.
    r.SetAnchors({0, 1}, {0, 1});
    r.pivot = {0, 1};
    r.anchoredPosition = {x, -y};
    r.sizeDelta = {w, h};
    return o;
  }
  // The image is what makes a box catch touches; a plain Box without an image or handler lets them
  // through.
  SceneObject& ImageBox(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    auto& o = Box(parent, name, x, y, w, h);
    o.AddComponent<UiImage>();
    return o;
  }
  Probe& ProbeBox(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
    return ImageBox(parent, name, x, y, w, h).AddComponent<Probe>();
  }
  /// One pointer change, delivered at once.
  static void Pointer(int pointer, Vec2 at, bool down) {
    // The flag is the state of the pointer and not a change: true again at another place is a
    // drag, and false on a pointer that is up is a hover.
    UiEvents::InjectPointer(pointer, at, down);
    UiEvents::Dispatch();
  }
  // Down and up are queued before a single dispatch, so this also checks that a tap shorter than a
  // frame is not lost.
  static void Tap(int pointer, Vec2 at) {
    UiEvents::InjectPointer(pointer, at, true);
    UiEvents::InjectPointer(pointer, at, false);
    UiEvents::Dispatch();
  }
  static void Feed(const SDL_Event& e) {
    UiEvents::HandleEvent(e);
    UiEvents::Dispatch();
  }
  // Turns a miss into a word, so a failed comparison prints what was hit without a null check in
  // each test.
  static std::string NameOf(const SceneObject* o) { return o ? o->name : "nothing"; }
};

// --- layout ---------------------------------------------------------------------------------------

TEST_F(UiTest, AnchorsPivotsAndSizesPlaceWidgets) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels, y down
  };
  // The screen is 1280 by 720. In the second case y 20 to 70 measured from the bottom becomes 650
  // to 700 from the top. When stretched, sizeDelta is added to the span of the anchors: 1280 - 40
  // leaves 1240, centred from 20 to 1260. In the last case the pivot point lies at (740, 310) on
  // the screen and the box extends left and up from it.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{540, 310}, {740, 410}}},
      {"bottom-left corner, y up", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 650}, {110, 700}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {{1170, 10}, {1270, 50}}},
      {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {{20, 10}, {1260, 710}}},
      {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 16}, {0, 80}, {{0, 624}, {1280, 704}}},
      {"top-left pivot on the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {60, 30},
       {{640, 360}, {700, 390}}},
      {"pivot moved by position",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {1, 0},
       {100, 50},
       {60, 30},
       {{680, 280}, {740, 310}}},
  };
  auto& canvas = Canvas();
  auto& o = scene().CreateObject("W", &canvas);
  auto& r = o.AddComponent<UiRect>();
  // One widget goes through all the cases and is read right after its fields change, so the
  // rectangle must follow the present values without a step of the world.
  for (const auto& c : cases) {
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.pivot = c.pivot;
    r.anchoredPosition = c.position;
    r.sizeDelta = c.size;
    Rect got = r.ScreenRect();
    EXPECT_NEAR(got.min.x, c.expected.min.x, 1e-3) << c.what;
    EXPECT_NEAR(got.min.y, c.expected.min.y, 1e-3) << c.what;
    EXPECT_NEAR(got.max.x, c.expected.max.x, 1e-3) << c.what;
    EXPECT_NEAR(got.max.y, c.expected.max.y, 1e-3) << c.what;
  }
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
  auto& canvas = Canvas();
  auto& panel = Box(canvas, "Panel", 100, 100, 400, 200);  // screen (100,100)-(500,300)
  auto& holder = scene().CreateObject("Holder", &panel);   // no UiRect: covers the panel
  auto& label = scene().CreateObject("Label", &holder);
  auto& lr = label.AddComponent<UiRect>();
  // The label hangs from the middle of the panel's bottom edge: 300 plus or minus 25 across, and
  // 20 pixels up from 300.
  lr.SetAnchors({0.5f, 0}, {0.5f, 0});
  lr.pivot = {0.5f, 0};
  lr.sizeDelta = {50, 20};
  Rect r = lr.ScreenRect();
  EXPECT_EQ(r.min, (Vec2{275, 280}));
  EXPECT_EQ(r.max, (Vec2{325, 300}));

  // A bar scaled to half its width about its left pivot, and a fill stretched inside it.
  auto& bar = scene().CreateObject("Bar", &canvas);
  auto& br = bar.AddComponent<UiRect>();
  br.SetAnchors({0, 0}, {0, 0});
  // The pivot in the middle of the left edge stays at x 100 while the width halves from 200 to
  // 100. The height of 50 lies around y 100, which is 75 to 125 from the bottom.
  br.pivot = {0, 0.5f};
  br.anchoredPosition = {100, 100};
  br.sizeDelta = {200, 50};
  bar.SetLocalScale({0.5f, 1, 1});
  auto& fill = scene().CreateObject("Fill", &bar);
  fill.AddComponent<UiRect>().Stretch();
  // The fill has no scale of its own, so an equal rectangle shows that it took over the scale of
  // the bar.
  for (SceneObject* o : {&bar, &fill}) {
    Rect s = UiRect::FrameOf(*o).ScreenRect();
    EXPECT_NEAR(s.min.x, 100, 1e-3) << o->name;
    EXPECT_NEAR(s.max.x, 200, 1e-3) << o->name;
    EXPECT_NEAR(s.min.y, 720 - 125, 1e-3) << o->name;
    EXPECT_NEAR(s.max.y, 720 - 75, 1e-3) << o->name;
  }
}

TEST_F(UiTest, CanvasScalesReferenceLayoutToTheScreen) {
  auto& canvas = Canvas();
  // Half the screen size in both directions, so one layout unit covers two pixels and both ratios
  // agree.
  canvas.GetComponent<UiCanvas>()->referenceResolution = {640, 360};
  EXPECT_FLOAT_EQ(canvas.GetComponent<UiCanvas>()->ScaleFactor(), 2);
  auto& o = scene().CreateObject("W", &canvas);
  auto& r = o.AddComponent<UiRect>();
  r.SetAnchors({0, 0}, {0, 0});
  r.pivot = {0, 0};
  r.anchoredPosition = {10, 10};
  r.sizeDelta = {100, 50};
  // The offset of 10 becomes 20 pixels, so the lower edge lies at 700, and 50 units of height
  // become 100 pixels, which puts the upper edge at 600.
  Rect s = r.ScreenRect();
  EXPECT_EQ(s.min, (Vec2{20, 600}));
  EXPECT_EQ(s.max, (Vec2{220, 700}));
  // Screen points map back to the same layout point.
  Vec2 back = r.Frame().ToLayout({120, 650});
  EXPECT_NEAR(back.x, 60, 1e-4);
  EXPECT_NEAR(back.y, 35, 1e-4);
}

// --- hit testing ----------------------------------------------------------------------------------

TEST_F(UiTest, TouchesStopAtBlockingGroupsAndPassThroughOthers) {
  struct Case {
    bool blocks, interactable, innerIgnoresParents;
    // The hit and the clicks are separate answers. A group that blocks but is not interactable
    // still lets its button be hit, and the touch ends there without a click for either widget.
    const char* hit;
    int buttonClicks, backClicks;
  };
  const Case cases[] = {
      {true, true, false, "Button", 1, 0},
      {false, true, false, "Back", 0, 1},    // passes the touch to what lies beneath
      {true, false, false, "Button", 0, 0},  // blocks, but its button does not react
      {false, false, false, "Back", 0, 1},
      {false, false, true, "Button", 1, 0},  // a group that ignores its parents starts afresh
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("blocks ") + (c.blocks ? "yes" : "no") + ", interactable " +
                 (c.interactable ? "yes" : "no"));
    // Both are cleared for each case, since the pointer state would otherwise carry over to the
    // objects of a new world.
    World::Get().Reset();
    UiEvents::Reset();
    auto& canvas = Canvas();
    auto& back = ProbeBox(canvas, "Back", 0, 0, 1280, 720);
    // The panel covers the screen but has no image, so it is not hit itself; it just carries the
    // group that its button is subject to.
    auto& panel = Box(canvas, "Panel", 0, 0, 1280, 720);
    auto& group = panel.AddComponent<UiGroup>();
    group.blocksRaycasts = c.blocks;
    group.interactable = c.interactable;
    auto& button = ProbeBox(panel, "Button", 100, 100, 200, 80);
    // The inner group leaves its own flags at their defaults, so cutting off the parents makes the
    // button fully usable again.
    if (c.innerIgnoresParents) button.gameObject().AddComponent<UiGroup>().ignoreParentGroups = true;

    EXPECT_EQ(NameOf(UiEvents::Raycast({150, 140})), c.hit);
    Tap(0, {150, 140});
    EXPECT_EQ(button.Count("click"), c.buttonClicks);
    EXPECT_EQ(back.Count("click"), c.backClicks);
    if (c.buttonClicks == 0) {
      // Without a click there must be no press either, or a button could look held while it does
      // not react.
      EXPECT_EQ(button.Count("down"), 0);
    }
    // Outside the button the background is hit whatever the panel's group says.
    EXPECT_EQ(NameOf(UiEvents::Raycast({900, 500})), "Back");
  }
}

TEST_F(UiTest, TopmostWidgetIsHitFirst) {
  // Three rules decide together: the higher sorting order wins between canvases, a later sibling
  // covers an earlier one, and a child covers its parent.
  auto& low = Canvas(0, "Low");
  auto& high = Canvas(5, "High");  // drawn last whatever the creation order
  auto& lowFirst = ImageBox(low, "LowFirst", 0, 0, 400, 400);
  auto& lowSecond = ImageBox(low, "LowSecond", 100, 100, 400, 400);
  auto& child = ImageBox(lowFirst, "Child", 10, 10, 50, 50);
  auto& highBox = ImageBox(high, "HighBox", 200, 200, 100, 100);
  auto& plain = Box(low, "NoImage", 0, 0, 1280, 720);  // catches nothing: no image, no handler
  (void)plain;

  struct Case {
    Vec2 at;
    const char* hit;
  };
  // At (250, 250) three boxes overlap and the canvas with order 5 wins. At (150, 150) just the two
  // low boxes overlap, and the one created later lies on top.
  const Case cases[] = {{{250, 250}, "HighBox"},
                        {{150, 150}, "LowSecond"},
                        {{80, 80}, "LowFirst"},
                        {{30, 30}, "Child"},
                        {{700, 700}, "nothing"}};
  for (const auto& c : cases) EXPECT_EQ(NameOf(UiEvents::Raycast(c.at)), c.hit) << c.at.x << "," << c.at.y;

  // From here the layers at one point are taken away one by one, so each check shows what was
  // lying beneath the last one.
  highBox.SetActive(false);
  EXPECT_EQ(NameOf(UiEvents::Raycast({250, 250})), "LowSecond");
  // The image stays visible and merely stops catching touches.
  lowSecond.GetComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(NameOf(UiEvents::Raycast({250, 250})), "LowFirst");
  // Now High is sorted under Low, so switching its box on again changes nothing until LowFirst
  // goes too.
  high.GetComponent<UiCanvas>()->sortingOrder = -1;
  highBox.SetActive(true);
  EXPECT_EQ(NameOf(UiEvents::Raycast({250, 250})), "LowFirst");
  lowFirst.SetActive(false);
  EXPECT_EQ(NameOf(UiEvents::Raycast({250, 250})), "HighBox");
  EXPECT_EQ(NameOf(UiEvents::Raycast({30, 30})), "nothing");  // the child went with its parent
  (void)child;
}

TEST_F(UiTest, LabelOnAButtonPassesTheTouchToTheButton) {
  auto& canvas = Canvas();
  auto& button = ProbeBox(canvas, "Button", 100, 100, 200, 80);
  auto& label = Box(button.gameObject(), "Label", 0, 0, 200, 80);
  // The text catches the touch but has no handler, so the events go up to the nearest parent that
  // has one.
  label.AddComponent<UiText>().raycastTarget = true;
  EXPECT_EQ(NameOf(UiEvents::Raycast({150, 140})), "Label");
  Tap(0, {150, 140});
  EXPECT_EQ(button.Count("click"), 1);
  EXPECT_TRUE(UiEvents::IsPointerOverUi(UiEvents::kMousePointer) == false);  // the mouse never moved
  // Up state with a position: this only moves the mouse, and that is enough to count as being over
  // the interface.
  Pointer(UiEvents::kMousePointer, {150, 140}, false);
  EXPECT_TRUE(UiEvents::IsPointerOverUi());
  Pointer(UiEvents::kMousePointer, {1000, 600}, false);
  EXPECT_FALSE(UiEvents::IsPointerOverUi());
}

// --- pointers -------------------------------------------------------------------------------------

TEST_F(UiTest, TwoFingersHoldTwoButtonsAtOnce) {
  auto& canvas = Canvas();
  auto& move = ProbeBox(canvas, "Move", 0, 500, 200, 200);
  auto& jump = ProbeBox(canvas, "Jump", 1000, 500, 200, 200);

  UiEvents::InjectPointer(0, {100, 600}, true);   // holds move
  UiEvents::InjectPointer(1, {1100, 600}, true);  // taps jump
  UiEvents::InjectPointer(1, {1100, 600}, false);
  EXPECT_TRUE(move.heard.empty());  // nothing until the frame's dispatch...
  UiEvents::Dispatch();             // ...which delivers the changes in order
  // Lifting a finger also takes it away from the screen, so an exit follows the click.
  EXPECT_EQ(jump.heard, (std::vector<std::string>{"enter 1", "down 1", "up 1", "click 1", "exit 1"}));
  EXPECT_EQ(move.heard, (std::vector<std::string>{"enter 0", "down 0"}));
  EXPECT_TRUE(UiEvents::IsPointerDown(0));
  // The press belongs to the widget where the finger went down. Pointer 1 has already lifted, so
  // it holds nothing.
  EXPECT_EQ(UiEvents::PressedBy(0), &move.gameObject());
  EXPECT_EQ(UiEvents::PressedBy(1), nullptr);

  // Another tap on jump while move is still held.
  Tap(1, {1050, 550});
  EXPECT_EQ(jump.Count("click"), 2);
  EXPECT_EQ(move.Count("up"), 0);

  // The move finger slides off and lifts: move hears its up, but no click.
  Pointer(0, {600, 300}, true);
  Pointer(0, {600, 300}, false);
  EXPECT_EQ(move.Count("up"), 1);
  EXPECT_EQ(move.Count("click"), 0);
  EXPECT_FALSE(UiEvents::IsPointerDown(0));
  // Asked without a pointer number, the position is still where the lifted finger was last seen.
  EXPECT_EQ(UiEvents::PointerPosition(), (Vec2{600, 300}));
}

TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameWidget) {
  struct Step {
    char where;  // 'A', 'B' or '-' (nothing)
    // The state after the step, so a run of true entries is one press that moves about.
    bool down;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int clicksA, clicksB, upsA, downsB;
  };
  // A held pointer may leave A and return: what counts is where it goes down and where it comes
  // up. While A is held, passing over B gives B no down, and A hears its up wherever the pointer
  // is lifted.
  const Case cases[] = {
      {"down and up on A", {{'A', true}, {'A', false}}, 1, 0, 1, 0},
      {"down on A, up on B", {{'A', true}, {'B', false}}, 0, 0, 1, 0},
      {"off A and back before the up", {{'A', true}, {'B', true}, {'-', true}, {'A', false}}, 1, 0, 1, 0},
      {"down on nothing, up on A", {{'-', true}, {'A', false}}, 0, 0, 0, 0},
      {"down on B, up on A", {{'B', true}, {'A', false}}, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    World::Get().Reset();
    UiEvents::Reset();
    auto& canvas = Canvas();
    auto& a = ProbeBox(canvas, "A", 0, 0, 100, 100);
    auto& b = ProbeBox(canvas, "B", 200, 0, 100, 100);
    for (const Step& s : c.steps) {
      Vec2 at = s.where == 'A' ? Vec2{50, 50} : s.where == 'B' ? Vec2{250, 50} : Vec2{600, 600};
      // A number other than 0 is used here, since the rule must not depend on which pointer it is.
      Pointer(3, at, s.down);
    }
    EXPECT_EQ(a.Count("click"), c.clicksA) << c.what;
    EXPECT_EQ(b.Count("click"), c.clicksB) << c.what;
    EXPECT_EQ(a.Count("up"), c.upsA) << c.what;
    EXPECT_EQ(b.Count("down"), c.downsB) << c.what;
  }
}

TEST_F(UiTest, MouseHoversWhileFingersOnlyTouch) {
  auto& canvas = Canvas();
  auto& a = ProbeBox(canvas, "A", 0, 0, 100, 100);
  auto& b = ProbeBox(canvas, "B", 200, 0, 100, 100);
  Pointer(UiEvents::kMousePointer, {50, 50}, false);
  Pointer(UiEvents::kMousePointer, {250, 50}, false);
  // Moving on from A to B gives A its exit and B its enter without a button being pressed.
  EXPECT_EQ(a.heard, (std::vector<std::string>{"enter -1", "exit -1"}));
  EXPECT_EQ(b.heard, (std::vector<std::string>{"enter -1"}));
  EXPECT_EQ(UiEvents::PointerPosition(UiEvents::kMousePointer), (std::optional<Vec2>{{250, 50}}));
  // A lifted finger is gone: it leaves what it was over and has no position.
  Tap(0, {50, 50});
  // The finger came after the mouse, and its own exit closes the list with number 0.
  EXPECT_EQ(a.heard.back(), "exit 0");
  EXPECT_FALSE(UiEvents::PointerPosition(0).has_value());
}

TEST_F(UiTest, HandlerSwitchedOffWhileHeldGetsNoUp) {
  auto& canvas = Canvas();
  auto& a = ProbeBox(canvas, "A", 0, 0, 100, 100);
  Pointer(0, {50, 50}, true);
  // Switching the handler off gives up the press, so the later lift finds nobody to tell, and no
  // late up may arrive once the object is on again.
  a.gameObject().SetActive(false);
  Pointer(0, {50, 50}, false);
  EXPECT_EQ(a.Count("up"), 0);
  EXPECT_EQ(a.Count("click"), 0);
  a.gameObject().SetActive(true);
  Tap(0, {50, 50});  // works again afterwards
  EXPECT_EQ(a.Count("click"), 1);
}

TEST_F(UiTest, SdlMouseAndTouchEventsBecomePointers) {
  auto& canvas = Canvas();
  auto& left = ProbeBox(canvas, "Left", 0, 0, 640, 720);
  auto& right = ProbeBox(canvas, "Right", 640, 0, 640, 720);
  // Fills in just the fields of a finger event; the rest stays zero.
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  // Normalised touch coordinates times the screen size (no window: the logical size).
  Feed(finger(SDL_FINGERDOWN, 1234, 0.25f, 0.5f));
  EXPECT_EQ(UiEvents::PointerPosition(0), (std::optional<Vec2>{{320, 360}}));
  // The second finger lands while the first is still held, so it gets the next number, 1.
  Feed(finger(SDL_FINGERDOWN, 77, 0.75f, 0.5f));
  Feed(finger(SDL_FINGERUP, 77, 0.75f, 0.5f));
  EXPECT_EQ(right.heard, (std::vector<std::string>{"enter 1", "down 1", "up 1", "click 1", "exit 1"}));
  EXPECT_EQ(left.heard, (std::vector<std::string>{"enter 0", "down 0"}));
  Feed(finger(SDL_FINGERMOTION, 555, 0.75f, 0.5f));  // never landed: ignored
  EXPECT_FALSE(UiEvents::PointerPosition(1).has_value());
  Feed(finger(SDL_FINGERUP, 1234, 0.25f, 0.5f));
  EXPECT_EQ(left.Count("click"), 1);
  Feed(finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f));  // the freed number is used again
  EXPECT_TRUE(UiEvents::IsPointerDown(0));

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 1000;
  press.button.y = 100;
  press.button.which = SDL_TOUCH_MOUSEID;  // made up by SDL from a touch: skipped
  Feed(press);
  EXPECT_FALSE(UiEvents::IsPointerDown(UiEvents::kMousePointer));
  // The same press with another source now counts, which shows that the source alone made the
  // difference.
  press.button.which = 0;
  Feed(press);
  // Copied from the press, so it lies on the same spot with the same button and completes a click.
  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  Feed(release);
  // One click came from the finger with number 1 and one from the mouse.
  EXPECT_EQ(right.Count("click"), 2);
  EXPECT_EQ(right.heard.back(), "click -1");  // the mouse stays over it: no exit
}

// --- buttons --------------------------------------------------------------------------------------

TEST_F(UiTest, ButtonClickCallsListenersThenDataActions) {
  nlohmann::json data = R"({
    "name": "Canvas", "components": [{ "type": "UiCanvas" }],
    "children": [
      { "name": "Panels", "children": [{ "name": "Shop", "active": false,
          "components": [{ "type": "UiRect" }, { "type": "UiImage" }] }] },
      { "name": "Play", "components": [
          { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100] },
          { "type": "UiImage", "color": [1, 0, 0, 1] },
          { "type": "UiButton", "onClick": [
              { "target": "Panels/Shop", "operation": "SetActive", "argument": true },
              { "target": "Counter", "operation": "Add", "argument": 3 },
              { "target": "Missing", "operation": "Add" } ] } ] } ]
  })"_json;
  std::vector<std::string> errors;
  auto t = Templates::FromJson(data, "menu.json", errors);
  // The template loads without an error although one action points to an object that does not
  // exist; the log tells about that target instead.
  ASSERT_TRUE(errors.empty()) << errors[0];
  auto& counterObject = scene().CreateObject("Counter");
  auto& counter = counterObject.AddComponent<ClickCounter>();
  std::vector<std::string> order;
  // The counter and the listener write into the same list, which shows which of them ran first.
  counter.order = &order;
  SceneObject* canvas = Instantiate(*t);
  ASSERT_TRUE(canvas);
  auto* button = canvas->FindPath("Play")->GetComponent<UiButton>();
  ASSERT_TRUE(button);
  button->AddListener([&] { order.push_back("listener"); });

  Log::SetQuiet(true);
  // The square is anchored at the bottom left, 100 high, so it covers y 620 to 720 on the screen.
  Tap(0, {50, 670});  // the bottom-left square
  Log::SetQuiet(false);
  EXPECT_EQ(order, (std::vector<std::string>{"listener", "action"}));
  // The panel starts inactive, so the path lookup and the action must both reach objects that are
  // switched off.
  EXPECT_TRUE(canvas->FindPath("Panels/Shop")->activeSelf());
  EXPECT_EQ(counter.total, 3);
  // The missing target comes last in the list; the two actions before it have done their work.
  EXPECT_TRUE(Log::Contains("UiButton 'Canvas/Play': click action 'Add': no object 'Missing'"));

  // Not interactable: no click, and the image shows the disabled tint.
  button->gameObject().SendMessage("SetInteractable", false);
  Tap(0, {50, 670});
  EXPECT_EQ(counter.total, 3);
  // A change of the interactable state reaches the tint with the next step and not at once.
  StepWorld();
  EXPECT_EQ(button->TintedImage()->stateTint, button->disabledColor);
}

TEST_F(UiTest, WidgetsLoadFromData) {
  nlohmann::json data = R"({
    "name": "Hud", "components": [{ "type": "UiCanvas", "sortingOrder": 3, "referenceResolution": [640, 360] }],
    "children": [
      { "name": "Ring", "components": [
          { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-8, 8],
            "sizeDelta": [64, 64] },
          { "type": "UiImage", "sprite": null, "color": "#80ff0000", "fillMethod": "Radial360", "fillAmount": 0.25,
            "fillOrigin": 2, "fillClockwise": false, "border": [1, 2, 3, 4], "raycastTarget": false },
          { "type": "UiGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false } ] },
      { "name": "Count", "components": [
          { "type": "UiText", "text": "x3", "fontSize": 18, "horizontalAlign": "Center", "verticalAlign": "Middle",
            "wrap": false, "bold": true } ] },
      { "name": "Volume", "components": [{ "type": "UiRect" },
          { "type": "UiSlider", "minValue": 0, "maxValue": 100, "value": 40, "wholeNumbers": true,
            "direction": "BottomToTop", "fillRect": "Volume/Fill" }],
        "children": [{ "name": "Fill", "components": [{ "type": "UiRect" }] }] } ]
  })"_json;
  std::vector<std::string> errors;
  auto t = Templates::FromJson(data, "hud.json", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  SceneObject* hud = Instantiate(*t);
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->GetComponent<UiCanvas>()->sortingOrder, 3);
  auto* ring = hud->FindPath("Ring");
  auto* image = ring->GetComponent<UiImage>();
  EXPECT_EQ(image->fillMethod, UiFillMethod::Radial360);
  EXPECT_EQ(image->fillOrigin, 2);
  EXPECT_FALSE(image->fillClockwise);
  EXPECT_EQ(image->border, (UiBorder{1, 2, 3, 4}));
  // The colour text has alpha first, so 0x80 gives 128 / 255.
  EXPECT_NEAR(image->color.a, 128.0f / 255, 1e-3);
  Rect r = ring->GetComponent<UiRect>()->ScreenRect();  // bottom-right corner at twice the reference size
  // With a factor of 2 the inset of 8 becomes 16 pixels and the size of 64 becomes 128, so the
  // upper left corner lies at (1136, 576).
  EXPECT_EQ(r.min, (Vec2{1280 - 16 - 128, 720 - 16 - 128}));
  EXPECT_FALSE(ring->GetComponent<UiGroup>()->blocksRaycasts);
  auto* text = hud->FindPath("Count")->GetComponent<UiText>();
  EXPECT_EQ(text->horizontalAlign, UiHorizontalAlign::Center);
  EXPECT_EQ(text->verticalAlign, UiVerticalAlign::Middle);
  EXPECT_TRUE(text->bold);
  // A running change uses the operation SetText and must end up in the same field that the data
  // filled.
  hud->FindPath("Count")->SendMessage("SetText", std::string("x4"));
  EXPECT_EQ(text->text, "x4");
  auto* slider = hud->FindPath("Volume")->GetComponent<UiSlider>();
  EXPECT_EQ(slider->direction, UiSliderDirection::BottomToTop);
  StepWorld();
  // A value of 40 on a range of 0 to 100 fills 0.4 of the height, and the direction from bottom to
  // top makes it the upper anchor that moves. The fill is set during the step before.
  EXPECT_FLOAT_EQ(hud->FindPath("Volume/Fill")->GetComponent<UiRect>()->anchorMax.y, 0.4f);

  Log::SetQuiet(true);
  // Two components are wrong in one file, and both must be reported, so reading goes on after the
  // first mistake.
  auto bad = Templates::FromJson(
      R"({"name":"B","components":[{"type":"UiImage","fillMethod":"Spiral"},{"type":"UiImage","border":[1,2]}]})"_json,
      "bad.json", errors);
  Log::SetQuiet(false);
  // The list was checked to be empty above, so both entries belong to the bad file; the check also
  // guards the two lookups below.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("field 'fillMethod': unknown value 'Spiral'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("field 'border'"), std::string::npos) << errors[1];
}

TEST_F(UiTest, BadClickActionsAreReportedWithTheirField) {
  struct Case {
    const char* onClick;
    const char* expected;
  };
  const Case cases[] = {
      {R"([{ "target": "A" }])", "field 'onClick': [0]: a click action needs an \"operation\" name"},
      {R"([{ "operation": "Go", "arg": 1 }])", "field 'onClick': [0]: unknown key 'arg'"},
      {R"([{ "operation": "Go", "argument": [1, 2] }])", "field 'onClick': [0]: argument: expected"},
      {R"("Go")", "field 'onClick': expected a list"},
  };
  Log::SetQuiet(true);
  for (const auto& c : cases) {
    // The case is pasted in as text, so it can hold a value of any shape, also one that is not a
    // list.
    auto data = nlohmann::json::parse(
        std::string(R"({"name":"B","components":[{"type":"UiButton","onClick":)") + c.onClick + "}]}");
    std::vector<std::string> errors;
    auto t = Templates::FromJson(data, "bad.json", errors);
    ASSERT_FALSE(errors.empty()) << c.onClick;
    // The index in the text points to the entry within onClick, and the file name must be there
    // too, so the author of the data can find the place.
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bad.json"), std::string::npos) << errors[0];
  }
  Log::SetQuiet(false);
}

TEST_F(UiTest, ButtonTintFollowsHoverPressAndGroups) {
  auto& canvas = Canvas();
  auto& o = ImageBox(canvas, "Button", 0, 0, 100, 100);
  auto& button = o.AddComponent<UiButton>();
  auto& image = *o.GetComponent<UiImage>();
  StepWorld();
  EXPECT_EQ(image.stateTint, button.normalColor);
  Pointer(UiEvents::kMousePointer, {50, 50}, false);
  // Pointer events change the tint during the dispatch, without a step of the world in between.
  EXPECT_EQ(image.stateTint, button.highlightedColor);
  Pointer(UiEvents::kMousePointer, {50, 50}, true);
  EXPECT_EQ(image.stateTint, button.pressedColor);
  // The press still belongs to the button, but a lift here would be no click, so the pressed
  // colour has to go.
  Pointer(UiEvents::kMousePointer, {500, 500}, true);  // held, but off the button
  EXPECT_EQ(image.stateTint, button.normalColor);
  Pointer(UiEvents::kMousePointer, {500, 500}, false);
  // The group sits on the canvas, two levels of state away from the button's own flag, and has to
  // show in the tint all the same.
  canvas.AddComponent<UiGroup>().interactable = false;
  StepWorld();
  EXPECT_EQ(image.stateTint, button.disabledColor);
}

// --- sliders --------------------------------------------------------------------------------------

TEST_F(UiTest, SliderFollowsThePointerAndTellsChanges) {
  auto& canvas = Canvas();
  auto& o = ImageBox(canvas, "Slider", 100, 300, 200, 20);
  auto& fill = Box(o, "Fill", 0, 0, 10, 20);
  auto& slider = o.AddComponent<UiSlider>();
  slider.maxValue = 10;
  // Values are rounded to whole numbers, so small movements of the pointer need not change the
  // value.
  slider.wholeNumbers = true;
  slider.fillRect = &fill;
  std::vector<float> heard;
  slider.AddListener([&](float v) { heard.push_back(v); });

  // The track runs from x 100 to 300, so 160 lies at 0.3 of it, and 0.3 of 10 is 3.
  Pointer(0, {160, 310}, true);  // 30% along
  EXPECT_FLOAT_EQ(slider.value, 3);
  // Past the end the value stops at the maximum of 10. The next move gives 10 again, and since
  // nothing changed the listener is not called a second time.
  Pointer(0, {400, 310}, true);  // dragged past the end
  Pointer(0, {420, 900}, true);  // anywhere while held
  Pointer(0, {420, 900}, false);
  EXPECT_FLOAT_EQ(slider.value, 10);
  EXPECT_EQ(heard, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(fill.GetComponent<UiRect>()->anchorMax.x, 1);

  // 2.4 is rounded to 2, which moves the fill to 0.2. This call tells the listener, so it has
  // heard three values by now.
  slider.SetValue(2.4f);
  EXPECT_FLOAT_EQ(slider.value, 2);
  EXPECT_FLOAT_EQ(fill.GetComponent<UiRect>()->anchorMax.x, 0.2f);
  slider.SetValueWithoutNotify(5);
  // Still three: setting the value without notice changed the slider and kept quiet.
  EXPECT_EQ(heard.size(), 3u);

  o.AddComponent<UiGroup>().interactable = false;
  // The pointer is at 0.1 of the track, where a working slider would have gone to 1.
  Pointer(0, {120, 310}, true);
  Pointer(0, {120, 310}, false);
  EXPECT_FLOAT_EQ(slider.value, 5);
}

// --- groups ---------------------------------------------------------------------------------------

TEST_F(UiTest, FadeEasesToItsTargetInScaledTime) {
  auto& canvas = Canvas();
  auto& group = canvas.AddComponent<UiGroup>();
  group.FadeTo(0, 1.0f);
  // The curve is t * t * (3 - 2 * t). At a quarter of the time it gives 0.0625 * 2.5, or 0.15625,
  // which leaves 0.84375 of the alpha.
  const float expected[] = {0.84375f, 0.5f, 0.15625f, 0.0f};  // 1 - smoothstep at 1/4, 1/2, 3/4, 1
  for (float e : expected) {
    StepWorld(0.25f);
    EXPECT_NEAR(group.alpha, e, 1e-5);
  }
  // The end must be exact and not merely near, or a faded-out group would still be drawn faintly.
  EXPECT_EQ(group.alpha, 0.0f);
  EXPECT_FALSE(group.IsFading());

  group.FadeTo(1, 2.0f);
  // Half a second of two is again a quarter of the way, now upwards.
  StepWorld(0.5f);
  EXPECT_NEAR(group.alpha, 0.15625f, 1e-5);
  Time::SetTimeScale(0);
  for (int i = 0; i < 100; ++i) StepWorld(0.1f);
  EXPECT_NEAR(group.alpha, 0.15625f, 1e-5);
  Time::SetTimeScale(1);
  canvas.SetActive(false);  // held while switched off too
  // Five seconds would have finished the fade had it gone on while the object was off.
  StepWorld(5);
  canvas.SetActive(true);
  StepWorld(0.5f);
  // The running steps add up to 1 s of 2, which is the middle of the curve and so exactly half.
  EXPECT_NEAR(group.alpha, 0.5f, 1e-5);
  StepWorld(1.0f);
  EXPECT_EQ(group.alpha, 1.0f);

  // Without a duration the value is set in the call itself; no step follows before the check.
  group.FadeTo(0.3f, 0);
  EXPECT_FLOAT_EQ(group.alpha, 0.3f);
}

TEST_F(UiTest, GroupsMultiplyAlphaAndAndTheirFlags) {
  auto& canvas = Canvas();
  auto& outer = Box(canvas, "Outer", 0, 0, 100, 100);
  auto& inner = Box(outer, "Inner", 0, 0, 100, 100);
  auto& leaf = Box(inner, "Leaf", 0, 0, 100, 100);
  auto& g1 = outer.AddComponent<UiGroup>();
  auto& g2 = inner.AddComponent<UiGroup>();
  g1.alpha = 0.5f;
  g2.alpha = 0.5f;
  g2.blocksRaycasts = false;
  // Alphas multiply to 0.25 along the way up. For the flags a single false is enough, so the inner
  // group alone ends the blocking.
  auto e = UiGroup::EffectOn(leaf);
  EXPECT_FLOAT_EQ(e.alpha, 0.25f);
  EXPECT_FALSE(e.blocksRaycasts);
  EXPECT_TRUE(e.interactable);
  g1.interactable = false;
  EXPECT_FALSE(UiEvents::IsInteractable(leaf));
  // With the outer group off, its alpha of 0.5 and its flag both drop out, and just the inner 0.5
  // remains.
  g1.SetEnabled(false);  // a switched-off group has no effect
  EXPECT_TRUE(UiEvents::IsInteractable(leaf));
  EXPECT_FLOAT_EQ(UiGroup::EffectOn(leaf).alpha, 0.5f);
}

// --- navigation -----------------------------------------------------------------------------------

class UiNavigationTest : public UiTest {
 protected:
  UiButton& Button(SceneObject& parent, const std::string& name, float x, float y) {
    auto& b = ImageBox(parent, name, x, y, 100, 50).AddComponent<UiButton>();
    // The listener keeps its own copy of the name, since the parameter is gone by the time a click
    // comes.
    b.AddListener([this, name] { clicked.push_back(name); });
    return b;
  }
  // Only the press is sent, without a release, so navigation has to act on the way down.
  static void Key(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    UiNavigation::HandleEvent(e);
  }
  static void Pad(SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = Uint8(b);
    UiNavigation::HandleEvent(e);
  }
  static void Stick(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    // Scales -1 to 1 to the signed 16-bit range SDL uses for axes; the same 32767 on both sides
    // keeps the two directions even.
    e.caxis.value = Sint16(value * 32767);
    UiNavigation::HandleEvent(e);
  }
  static std::string Selected() {
    return UiNavigation::Selected() ? UiNavigation::Selected()->gameObject().name : "none";
  }
  std::vector<std::string> clicked;
};

TEST_F(UiNavigationTest, ArrowsMoveToTheNearestButtonAndEnterPressesIt) {
  auto& canvas = Canvas();
  Button(canvas, "Left", 100, 100);
  Button(canvas, "Middle", 400, 100);
  auto& right = Button(canvas, "Right", 700, 100);
  Button(canvas, "Below", 420, 400);
  Button(canvas, "FarRight", 1100, 400);

  struct Step {
    SDL_Scancode key;
    const char* selected;
  };
  // Measured between centres: from Below at (470, 425), Right lies 280 across and 300 up, just
  // over 45 degrees off the way, while FarRight is straight ahead. Going up from FarRight, Right
  // is 400 across and 300 up, which is outside the cone too, but nothing is inside it.
  const Step steps[] = {
      {SDL_SCANCODE_RIGHT, "Left"},  // nothing selected: starts at the top-left
      {SDL_SCANCODE_RIGHT, "Middle"},   {SDL_SCANCODE_DOWN, "Below"},
      {SDL_SCANCODE_RIGHT, "FarRight"},  // straight ahead, though Right is nearer
      {SDL_SCANCODE_UP, "Right"},        // nothing within 45 degrees: the nearest further up
      {SDL_SCANCODE_LEFT, "Middle"},    {SDL_SCANCODE_UP, "Middle"},  // nothing above
  };
  for (const auto& s : steps) {
    Key(s.key);
    EXPECT_EQ(Selected(), s.selected) << SDL_GetScancodeName(s.key);
  }
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Middle"}));
  StepWorld();
  // A selection made by keys looks like a hover, and the tint follows with the step.
  EXPECT_EQ(UiNavigation::Selected()->TintedImage()->stateTint, UiNavigation::Selected()->highlightedColor);

  // A button that is not interactable is passed over and does not stop the move, so the search
  // goes on to FarRight.
  right.interactable = false;  // skipped; Below is nearer but not to the right
  Key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(Selected(), "FarRight");
}

TEST_F(UiNavigationTest, ModalPanelKeepsTheSelectionAndGamepadDrivesIt) {
  auto& canvas = Canvas();
  Button(canvas, "Behind", 100, 100);
  // The image covers the whole screen and catches touches, so what lies under it cannot be
  // reached. Candidates leaves out Behind for that reason, without a special flag for modal
  // panels.
  auto& panel = ImageBox(canvas, "Modal", 0, 0, 1280, 720);
  Button(panel, "Yes", 300, 300);
  Button(panel, "No", 700, 300);
  auto candidates = UiNavigation::Candidates();
  EXPECT_EQ(candidates.size(), 2u);

  Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(Selected(), "Yes");
  // The stick is already past the threshold, so one event makes one move; there is no repeat while
  // it stays there.
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.6f);  // pushed: moves once
  EXPECT_EQ(Selected(), "No");
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.45f);  // not far enough to count the other way
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
  EXPECT_EQ(Selected(), "Yes");
  // The same -0.45 means different things: before a push it was too little to count, after one it
  // is not far enough back to count as a release. The gap keeps a stick that trembles near the
  // threshold from moving twice.
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.45f);  // still held: no repeat
  Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.9f);
  EXPECT_EQ(Selected(), "Yes");
  Pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Yes"}));

  panel.SetActive(false);
  // A selection on a hidden button must not remain, or a press would act on something the player
  // cannot see.
  EXPECT_EQ(Selected(), "none");
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), "Behind");
  UiNavigation::SetEnabled(false);
  Key(SDL_SCANCODE_SPACE);
  // Still the one click on Yes: with navigation off, the key reaches no button.
  EXPECT_EQ(clicked.size(), 1u);
  // The switch is static like the selection, so it is put back before the test ends.
  UiNavigation::SetEnabled(true);
}

TEST_F(UiNavigationTest, APanelShowsWithItsFirstChoiceSelectedAndTheBackKeysPressItsWayBack) {
  auto& canvas = Canvas();
  auto& panel = ImageBox(canvas, "Panel", 0, 0, 1280, 720);
  // The panel is hidden while its buttons are added, so the later SetActive is the moment at which
  // it is shown.
  panel.SetActive(false);
  Button(panel, "Quit", 300, 300);
  auto& resume = Button(panel, "Resume", 300, 200);
  // Quit is created first and lies lower on the screen, so the choice of Resume comes from this
  // flag.
  resume.selectOnShow = true;
  resume.cancel = true;
  panel.SetActive(true);
  EXPECT_EQ(Selected(), "Resume") << "Enter works at once, with no move first";
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), "Quit");
  Key(SDL_SCANCODE_BACKSPACE);
  Pad(SDL_CONTROLLER_BUTTON_B);
  // Quit was selected during both presses, yet both went to the button marked as the way back.
  EXPECT_EQ(clicked, (std::vector<std::string>{"Resume", "Resume"}))
      << "back presses the way back, not the selection";
  panel.SetActive(false);
  Key(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(clicked.size(), 2u) << "a hidden panel has no way back";
}

// --- fill shapes ----------------------------------------------------------------------------------

TEST(UiGeometryTest, LinearFillShowsThePartFromItsOrigin) {
  struct Case {
    UiFillMethod method;
    float amount;
    int origin;
    Rect screen, uv;
  };
  const Rect r{{100, 200}, {300, 300}};
  // Origin 0 is the left or bottom edge and 1 the opposite one. A vertical fill of 0.3 from the
  // bottom keeps screen rows 270 to 300. Texture y runs down like the screen, so the matching part
  // is 0.7 to 1. An amount of 1.5 counts as 1.
  const Case cases[] = {
      {UiFillMethod::Horizontal, 0.25f, 0, {{100, 200}, {150, 300}}, {{0, 0}, {0.25f, 1}}},
      {UiFillMethod::Horizontal, 0.25f, 1, {{250, 200}, {300, 300}}, {{0.75f, 0}, {1, 1}}},
      {UiFillMethod::Vertical, 0.3f, 0, {{100, 270}, {300, 300}}, {{0, 0.7f}, {1, 1}}},  // from the bottom
      {UiFillMethod::Vertical, 0.3f, 1, {{100, 200}, {300, 230}}, {{0, 0}, {1, 0.3f}}},
      {UiFillMethod::Horizontal, 1.5f, 0, r, {{0, 0}, {1, 1}}},  // clamped
  };
  for (const auto& c : cases) {
    UiQuad q = UiGeometry::LinearFill(r, c.method, c.amount, c.origin);
    // Screen and texture rectangles are checked together, since a fill that shrinks just one of
    // them would squeeze the picture instead of cutting it.
    for (auto [got, want] : {std::pair{q.screen, c.screen}, std::pair{q.uv, c.uv}}) {
      EXPECT_NEAR(got.min.x, want.min.x, 1e-4) << int(c.method) << " " << c.origin;
      EXPECT_NEAR(got.min.y, want.min.y, 1e-4) << int(c.method) << " " << c.origin;
      EXPECT_NEAR(got.max.x, want.max.x, 1e-4) << int(c.method) << " " << c.origin;
      EXPECT_NEAR(got.max.y, want.max.y, 1e-4) << int(c.method) << " " << c.origin;
    }
  }
}

namespace {
float Cross(Vec2 a, Vec2 b, Vec2 p) {
  // Twice the signed area of the triangle a, b, p. Its sign tells on which side of the line from a
  // to b the point lies.
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
bool FanContains(const std::vector<UiVertex>& fan, Vec2 p) {
  // Vertex 0 is shared by the whole fan, and each further pair of neighbours closes a triangle.
  // With fewer than three vertices there is no triangle and the answer is no.
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    float d1 = Cross(fan[0].position, fan[i].position, p),
          d2 = Cross(fan[i].position, fan[i + 1].position, p),
          d3 = Cross(fan[i + 1].position, fan[0].position, p);
    // A point is inside when it lies on the same side of all three edges. Both signs are accepted,
    // since the fan may turn either way, and a point on an edge counts as inside.
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}
float FanArea(const std::vector<UiVertex>& fan) {
  // Triangles that overlap are counted twice, so comparing the sum with the expected area finds
  // doubled pieces that the point checks would miss.
  float area = 0;
  for (size_t i = 1; i + 1 < fan.size(); ++i)
    area += std::fabs(Cross(fan[0].position, fan[i].position, fan[i + 1].position)) / 2;
  return area;
}
}  // namespace

TEST(UiGeometryTest, RadialFillSweepsFromItsOriginInItsDirection) {
  // A 100 x 100 square, screen y down: (25, 75) is in the bottom-left quarter.
  const Rect r{{0, 0}, {100, 100}};
  struct Case {
    const char* what;
    float amount;
    int origin;
    bool clockwise;
    std::vector<Vec2> inside, outside;
    float area;
  };
  // Origins 0 to 3 are bottom, right, top and left. The areas follow from the 10000 of the square:
  // a quarter is 2500. An eighth from the right ends on the diagonal and leaves a triangle of 50
  // by 50, halved to 1250, so (90, 60) is in it and (60, 90) is not.
  const Case cases[] = {
      {"quarter from the bottom, clockwise",
       0.25f,
       0,
       true,
       {{25, 75}},
       {{75, 75}, {25, 25}, {75, 25}},
       2500},
      {"quarter from the bottom, anticlockwise",
       0.25f,
       0,
       false,
       {{75, 75}},
       {{25, 75}, {25, 25}, {75, 25}},
       2500},
      {"half from the top, clockwise", 0.5f, 2, true, {{75, 25}, {75, 75}}, {{25, 25}, {25, 75}}, 5000},
      {"eighth from the right", 0.125f, 1, true, {{90, 60}}, {{60, 90}, {90, 40}}, 1250},
      {"three quarters from the left", 0.75f, 3, true, {{25, 25}, {75, 25}, {75, 75}}, {{25, 75}}, 7500},
      {"all", 1, 0, true, {{1, 1}, {99, 99}, {1, 99}, {99, 1}}, {}, 10000},
  };
  std::vector<UiVertex> fan;  // one buffer for every case, as an image keeps it: each fill replaces the last
  for (const auto& c : cases) {
    UiGeometry::RadialFill(r, c.amount, c.origin, c.clockwise, fan);
    for (Vec2 p : c.inside) EXPECT_TRUE(FanContains(fan, p)) << c.what << " " << p.x << "," << p.y;
    for (Vec2 p : c.outside) EXPECT_FALSE(FanContains(fan, p)) << c.what << " " << p.x << "," << p.y;
    EXPECT_NEAR(FanArea(fan), c.area, 0.5f) << c.what;
    for (const UiVertex& v : fan) {  // the picture follows the shape
      // The square starts at 0 and is 100 wide, so the texture position is simply the screen
      // position divided by 100.
      EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-5) << c.what;
      EXPECT_NEAR(v.uv.y, v.position.y / 100, 1e-5) << c.what;
    }
  }
  // The buffer still holds the full fan of the last case, so an amount of 0 has to empty it and
  // not just return.
  UiGeometry::RadialFill(r, 0, 0, true, fan);
  EXPECT_TRUE(fan.empty());
}

TEST(UiGeometryTest, NineSliceKeepsCornersAndShrinksThemWhenCramped) {
  std::vector<UiQuad> parts;
  // The parts come row by row from the top left, so index 4 is the middle. Edges of 10 in a
  // picture of 30 put the cuts at 1/3 and 2/3.
  UiGeometry::NineSlice({{0, 0}, {100, 60}}, {30, 30}, {10, 10, 10, 10}, 1, parts);
  ASSERT_EQ(parts.size(), 9u);
  EXPECT_EQ(parts[0].screen.max, (Vec2{10, 10}));  // top-left corner keeps 10 px
  EXPECT_EQ(parts[4].screen.min, (Vec2{10, 10}));  // the middle stretches
  EXPECT_EQ(parts[4].screen.max, (Vec2{90, 50}));
  EXPECT_NEAR(parts[4].uv.min.x, 1.0f / 3, 1e-5);
  EXPECT_NEAR(parts[4].uv.max.y, 2.0f / 3, 1e-5);
  // Uneven edges: [left, bottom, right, top].
  std::vector<UiQuad> uneven;
  // The scale of 2 doubles the edges on the screen: left 6, bottom 12, right 18 and top 24. That
  // leaves the middle 6 to 82 across and 24 to 48 down. Texture cuts are not scaled, so the top
  // one stays at 12 / 30.
  UiGeometry::NineSlice({{0, 0}, {100, 60}}, {30, 30}, {3, 6, 9, 12}, 2, uneven);
  ASSERT_EQ(uneven.size(), 9u);
  EXPECT_EQ(uneven[4].screen.min, (Vec2{6, 24}));
  EXPECT_EQ(uneven[4].screen.max, (Vec2{82, 48}));
  EXPECT_NEAR(uneven[4].uv.min.y, 12.0f / 30, 1e-5);
  EXPECT_NEAR(uneven[4].uv.max.y, 1 - 6.0f / 30, 1e-5);
  // Narrower than both side edges: they share the width and the middle column goes.
  std::vector<UiQuad> cramped = parts;  // a buffer holding an earlier slicing
  // Edges of 10 on both sides do not fit into 12, so each gets 6. Three rows of two columns leave
  // six parts, and the nine from the earlier slicing must be gone from the buffer.
  UiGeometry::NineSlice({{0, 0}, {12, 60}}, {30, 30}, {10, 10, 10, 10}, 1, cramped);
  ASSERT_EQ(cramped.size(), 6u);
  EXPECT_EQ(cramped[0].screen.max.x, 6);
  EXPECT_EQ(cramped[1].screen.min.x, 6);
  // A scaled screen puts the frame between pixels: the pieces are cut on whole pixels and share their
  // edges, so no seam shows between them.
  std::vector<UiQuad> scaled;
  UiGeometry::NineSlice({{150.4f, 630.6f}, {872.3f, 709.9f}}, {30, 30}, {10, 10, 10, 10}, 0.75f, scaled);
  ASSERT_EQ(scaled.size(), 9u);
  for (const UiQuad& q : scaled)
    for (float edge : {q.screen.min.x, q.screen.min.y, q.screen.max.x, q.screen.max.y})
      EXPECT_EQ(edge, std::round(edge));
  // These are the parts with a neighbour to the right; 2, 5 and 8 close their rows. Equality must
  // be exact here, since a tiny gap is already a seam.
  for (int i : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(scaled[i].screen.max.x, scaled[i + 1].screen.min.x);
  // In a full slicing the part below is three places further on, and the last row has none.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(scaled[i].screen.max.y, scaled[i + 3].screen.min.y);
}

// --- text -----------------------------------------------------------------------------------------

TEST(UiTextLayoutTest, WrapsAtSpacesAndInsideLongWords) {
  // Every character is 10 pixels wide; a cut-off two-byte character has no width yet (as a font would
  // skip it), which is what tempts a careless wrap into cutting characters in half.
  UiMeasure measure = [](std::string_view s) {
    float n = 0;
    // ASCII bytes and continuation bytes count, lead bytes do not. A two-byte character is
    // therefore counted once, at its second byte.
    for (unsigned char ch : s) n += ch < 0x80 || (ch & 0xC0) == 0x80;
    return n * 10;
  };
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // A width of 50 holds five characters, and a line of exactly that width still fits. The long
  // word is cut after five letters, and its rest, bb, shares a line with cc. A width of 0 means no
  // wrapping, so only line breaks divide the text; the carriage return is dropped.
  const Case cases[] = {
      {"hello world", 100, {"hello", "world"}},
      {"a b c", 50, {"a b c"}},
      {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
      {"aa bbbbbbb cc", 50, {"aa", "bbbbb", "bb cc"}},
      {"one\n\ntwo", 0, {"one", "", "two"}},
      {"one two\r\nthree", 1000, {"one two", "three"}},
      {"h\xC3\xA9llo w\xC3\xB6rld", 60, {"h\xC3\xA9llo", "w\xC3\xB6rld"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 20, {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"", 100, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(UiTextLayout::Wrap(c.text, c.width, measure), c.lines) << c.text;
}

// --- drawing --------------------------------------------------------------------------------------

class UiDrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GraphicsConfig config;
    config.headless = true;
    // Drawing needs a renderer, so a failed start ends the set-up here instead of letting the
    // tests read pixels from nothing.
    ASSERT_TRUE(Graphics::Init(config));
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    // White keeps the tint unchanged when the two are multiplied, so the pixels show the image's
    // own colour.
    SDL_FillRect(white, nullptr, 0xFFFFFFFF);
    whiteSprite_.texture = Graphics::AddTexture("ui-test:white", white);
    whiteSprite_.rect = {0, 0, 8, 8};
    SDL_FreeSurface(white);
  }
  // Taken down in reverse: first the widgets, then what the interface renderer holds, and last the
  // graphics that both drew with.
  void TearDown() override {
    UiTest::TearDown();
    UiRenderer::Shutdown();
    Graphics::Shutdown();
  }
  static void Frame() {
    // Black underneath makes a pixel that nothing drew read as 0 in red, green and blue.
    Graphics::Clear({0, 0, 0, 1});
    UiRenderer::Render();
  }
  static SDL_Color Pixel(int x, int y) {
    Uint32 p = 0;
    SDL_Rect at{x, y, 1, 1};
    // Reads a single pixel back from the renderer in a fixed format, so the shifts below hold
    // whatever format the target has. The 4 is the length of a row in bytes.
    SDL_RenderReadPixels(Graphics::Renderer(), &at, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
  }
  /// Columns and rows with lit pixels inside the screen rectangle `r`.
  static Rect LitBounds(const Rect& r) {
    // Starts inside out, so the first lit pixel sets all four sides. If nothing is lit, min stays
    // above max, which a caller can test for.
    Rect lit{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x)
        if (Pixel(x, y).r > 128) {
          lit.min = {std::min(lit.min.x, float(x)), std::min(lit.min.y, float(y))};
          lit.max = {std::max(lit.max.x, float(x)), std::max(lit.max.y, float(y))};
        }
    return lit;
  }
  // The images hold its address, so it is a member of the fixture and lives as long as the widgets
  // of the test.
  Sprite whiteSprite_;
};

TEST_F(UiDrawTest, FilledImagesDrawOnlyTheirFilledPart) {
  auto& canvas = Canvas();
  // The bar has no sprite and is filled with its plain colour, while the ring uses a texture, so
  // both ways of drawing are covered.
  auto* bar = ImageBox(canvas, "Bar", 0, 0, 1280, 100).GetComponent<UiImage>();
  bar->color = {1, 0, 0, 1};
  bar->fillMethod = UiFillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  auto* ring = ImageBox(canvas, "Ring", 100, 200, 400, 400).GetComponent<UiImage>();
  ring->sprite = &whiteSprite_;
  ring->color = {0, 1, 0, 1};
  ring->fillMethod = UiFillMethod::Radial360;
  ring->fillAmount = 0.25f;  // from the bottom, clockwise: the bottom-left quarter
  Frame();
  // Half of 1280 ends at 640, so 320 lies in the filled part and 960 in the empty one.
  EXPECT_EQ(Pixel(320, 50).r, 255);
  EXPECT_EQ(Pixel(960, 50).r, 0);
  // The ring lies around (300, 400), so this point is left of and below its centre.
  EXPECT_EQ(Pixel(200, 500).g, 255);  // bottom-left of the ring
  EXPECT_EQ(Pixel(400, 500).g, 0);
  EXPECT_EQ(Pixel(200, 300).g, 0);
}

TEST_F(UiDrawTest, GroupsFadeAndCanvasesStackBySortingOrder) {
  // The canvas that belongs on top is created first, so the order of creation would give the wrong
  // picture.
  auto& top = Canvas(2, "Top");
  auto& bottom = Canvas(1, "Bottom");
  ImageBox(bottom, "Under", 0, 0, 200, 200).GetComponent<UiImage>()->color = {0, 0, 1, 1};
  ImageBox(top, "Over", 0, 0, 100, 100).GetComponent<UiImage>()->color = {1, 1, 1, 1};
  auto& faded = ImageBox(bottom, "Faded", 400, 0, 100, 100);
  faded.GetComponent<UiImage>()->sprite = &whiteSprite_;
  faded.AddComponent<UiGroup>().alpha = 0.5f;
  auto& hidden = ImageBox(bottom, "Hidden", 600, 0, 100, 100);
  hidden.SetActive(false);
  Frame();
  // The second point lies beyond the 100 pixels of Over, where the blue box beneath it is still
  // visible.
  SDL_Color over = Pixel(50, 50), under = Pixel(150, 150), half = Pixel(450, 50);
  EXPECT_EQ(over.r, 255);
  EXPECT_EQ(under.b, 255);
  EXPECT_EQ(under.r, 0);
  // White at half alpha over black gives about 128; the margin of 2 leaves room for rounding in
  // the blend.
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_EQ(Pixel(650, 50).r, 0);
}

TEST_F(UiDrawTest, TextIsAlignedInItsRectangleAndRedrawnOnlyWhenItChanges) {
  ASSERT_NE(UiFont::Get(40), nullptr) << "the interface font is missing (fonts-dejavu-core)";
  auto& canvas = Canvas();
  auto& box = Box(canvas, "Label", 100, 100, 600, 200);
  auto& text = box.AddComponent<UiText>();
  text.text = "HELLO";
  text.fontSize = 40;
  text.horizontalAlign = UiHorizontalAlign::Center;
  text.verticalAlign = UiVerticalAlign::Bottom;
  Frame();
  Rect lit = LitBounds({{100, 100}, {700, 300}});
  // LitBounds returns min above max when it finds nothing, so this check comes before the centre
  // is worked out.
  ASSERT_LT(lit.min.x, lit.max.x) << "no text drawn";
  // The label runs from x 100 to 700, so its middle is 400. The margin allows for the empty space
  // that letters have at their sides.
  EXPECT_NEAR((lit.min.x + lit.max.x) / 2, 400, 3);  // centred
  EXPECT_GT(lit.min.y, 220);                         // at the bottom
  EXPECT_LE(lit.max.y, 300);
  EXPECT_GT(text.RenderedSize().x, 0);

  int builds = text.TextureBuilds();
  text.color = {1, 1, 0, 1};
  Frame();
  Frame();
  // The colour is applied when the texture is drawn, so neither the change of colour nor a second
  // frame builds a new one.
  EXPECT_EQ(text.TextureBuilds(), builds);
  text.text = "HELLO AGAIN";
  Frame();
  // The new text needs one new texture, not one for each frame it is shown.
  EXPECT_EQ(text.TextureBuilds(), builds + 1);
}

TEST_F(UiDrawTest, SteadyFramesAllocateNothing) {
  // A level-start overlay: a faded panel in slices, a title too long for a string's own storage, a ring.
  auto& canvas = Canvas();
  auto& overlay = ImageBox(canvas, "Overlay", 0, 0, 1280, 720);
  overlay.AddComponent<UiGroup>().alpha = 0.8f;
  auto* panel = overlay.GetComponent<UiImage>();
  panel->sprite = &whiteSprite_;
  panel->border = {2, 2, 2, 2};
  auto& title = Box(overlay, "Title", 240, 300, 800, 90).AddComponent<UiText>();
  title.text = "LEVEL 12: THE LONG WAY DOWN";
  title.fontSize = 64;
  title.horizontalAlign = UiHorizontalAlign::Center;
  auto* ring = ImageBox(overlay, "Ring", 600, 500, 80, 80).GetComponent<UiImage>();
  ring->sprite = &whiteSprite_;
  ring->fillMethod = UiFillMethod::Radial360;
  ring->fillAmount = 0.4f;
  // Presenting is part of the measured frame, so allocations made there count as well.
  auto frame = [] {
    Frame();
    Graphics::Present();
  };
  for (int i = 0; i < 3; ++i) frame();  // the first frames draw the text and make the scaled copies
  // The count is taken after the warm-up, when buffers have grown to their size and are used
  // again.
  long before = AllocationsSoFar();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(AllocationsSoFar() - before, 0);
  // Thirteen frames have been drawn by now, and the title was turned into a texture in just one of
  // them.
  EXPECT_EQ(title.TextureBuilds(), 1);
}

TEST_F(UiDrawTest, MissingFontIsReportedOnceAndDrawsNothing) {
  auto& canvas = Canvas();
  auto& text = Box(canvas, "Label", 0, 0, 300, 100).AddComponent<UiText>();
  text.text = "hi";
  UiFont::SetPath("/nonexistent/NoSuch.ttf");
  Log::SetQuiet(true);
  // Two frames run into the missing font, which is what separates one report in all from one
  // report for each frame.
  Frame();
  Frame();
  Log::SetQuiet(false);
  UiFont::SetPath("");
  EXPECT_TRUE(Log::Contains("cannot open font '/nonexistent/NoSuch.ttf'"));
  // Counts the kept log lines that name the font file, since Contains could not tell one report
  // from two.
  int reports = 0;
  for (const auto& line : Log::Kept()) reports += line.text.find("NoSuch.ttf") != std::string::npos;
  EXPECT_EQ(reports, 1);
  Frame();  // the usual font again
  // The same text component draws again, so the earlier failure must not be remembered against it.
  EXPECT_GT(text.RenderedSize().x, 0);
}

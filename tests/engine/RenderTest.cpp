// World drawing, headless: the camera's conversions, sprites placed by their transforms, sorting, tile
// maps with Tiled's flips, parallax layers, lines, effects and screenshots, checked by reading pixels.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tiled/TilemapFade.h"
#include "engine/tiled/TilemapRenderer.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;
namespace fs = std::filesystem;

// Each test builds a small scene in the fixture's world, draws it through the headless renderer
// and compares single pixels with exact colours, so positions are chosen as whole pixels at 16
// pixels a unit. Capture runs one render pass and copies the frame into memory; Screen::At and
// Quadrants then read that copy, which later frames do not change. Graphics, Log, Resources, Time
// and the world are global, so the fixture sets them up before a test and undoes them afterwards
// in a fixed order. Other tests draw nothing and check parsing, error texts, fades or counts
// instead.
long AllocationsSoFar();  // CountedAllocations.cpp

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  // Equality is exact, with no tolerance, so the tests sample well inside flat areas of colour and
  // keep away from edges where rounding could decide the result.
  bool operator==(const Rgb&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails. Only
// templates call it, and it has internal linkage, hence the attribute against an unused-function
// warning.
[[maybe_unused]] void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
const Color kBackground{0.2f, 0.2f, 0.2f, 1};
// kBackground as the screen stores it: 0.2 * 255 = 51 in each channel. Change the two together, or
// each check for bare background fails.
const Rgb kBack{51, 51, 51};

struct SurfaceDeleter {
  // unique_ptr calls its deleter only for a non-null pointer, so an empty SurfacePtr frees
  // nothing.
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Works only for surfaces with 4 bytes a pixel, and does not check x and y against the size, so
// callers must stay inside the picture.
Rgb PixelOf(SDL_Surface* s, int x, int y) {
  // The pitch is the length of a row in bytes and may include padding, so the row is found in
  // bytes first and only then indexed as 32-bit pixels.
  auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = reinterpret_cast<Uint32*>(row)[x];
  Uint8 r, g, b;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

// The screen after one WorldRenderer pass, read back from the renderer.
struct Screen {
  SurfacePtr pixels;
  Rgb At(int x, int y) const { return PixelOf(pixels.get(), x, y); }
};

// Draws a new frame on every call, so changes made to the scene since the last call show up, and
// per-frame counters such as lastStats describe this frame afterwards.
Screen Capture() {
  WorldRenderer::Render();
  Vec2 size = Graphics::LogicalSize();
  Screen screen;
  screen.pixels.reset(
      SDL_CreateRGBSurfaceWithFormat(0, int(size.x), int(size.y), 32, SDL_PIXELFORMAT_ARGB8888));
  // The pixels are asked for in the same format the surface was created with; otherwise PixelOf
  // would decode the channels in the wrong order.
  SDL_RenderReadPixels(Graphics::Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, screen.pixels->pixels,
                       screen.pixels->pitch);
  return screen;
}

const Sprite* SpriteNamed(const std::string& reference) {
  std::string error;
  // A failed lookup is reported with EXPECT, since ASSERT cannot be used in a function that
  // returns a value. The test goes on with a null sprite, so callers that dereference the result
  // check it themselves.
  const Sprite* sprite = SpriteSheet::FindSprite(reference, error);
  EXPECT_NE(sprite, nullptr) << error;
  return sprite;
}

class RenderTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    // The world comes first, because the steps after it and the test bodies work on top of it.
    WorldTest::SetUp();
    Log::SetQuiet(true);
    // The roots decide which files tests can load: the render fixtures and the real assets. The
    // fixtures' maps folder lies outside both, which the texture tests rely on.
    Resources::SetRoots({fs::path(INKBLADE_FIXTURES) / "render", fs::path(INKBLADE_ASSETS)});
    SortingLayers::Reload();
    // 320x180 at the default camera size: 16 pixels a unit, the world origin at pixel (160, 90).
    StartGraphics(320, 180);
  }
  void TearDown() override {
    // An overlay callback may capture a test's local variables by reference, so it is removed
    // before anything could call it again after the test body has returned.
    WorldRenderer::SetOverlayPass({});
    WorldTest::TearDown();
    // Graphics close only after the world has been torn down, so scene objects never outlive the
    // graphics they draw with.
    Graphics::Shutdown();
    Log::SetQuiet(false);
  }
  // Also called by tests that restart the graphics at another size or in the middle of a scene;
  // they must call Graphics::Shutdown first. A failed ASSERT here leaves only this function, not
  // the test that called it.
  static void StartGraphics(int width, int height) {
    GraphicsConfig config;
    config.headless = true;
    config.logicalWidth = width;
    config.logicalHeight = height;
    ASSERT_TRUE(Graphics::Init(config));
    ASSERT_TRUE(Graphics::IsHeadless());
  }
  // The camera sits at z = -10, so a point at world z = 0 has a screen depth of 10. The tag is
  // what makes Camera::main choose it over an untagged camera.
  Camera& MakeCamera(Vec2 at = {}) {
    auto& o = scene().CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.SetPosition({at.x, at.y, -10});
    auto& camera = o.AddComponent<Camera>();
    camera.backgroundColor = kBackground;
    return camera;
  }
  SpriteRenderer& MakeSprite(const std::string& name, const std::string& sprite, Vec2 at,
                             SceneObject* parent = nullptr) {
    auto& o = scene().CreateObject(name, parent);
    // The position is local, so with a parent `at` is relative to that parent, and without one it
    // is the world position.
    o.SetLocalPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = SpriteNamed(sprite);
    return r;
  }
  // The four quadrant colours of a square centred on the world origin, `half` pixels across each.
  static std::vector<Rgb> Quadrants(const Screen& s, int half = 16) {
    // Samples the middle of each quadrant: for half = 16 that is 8 pixels from the centre, (152,
    // 82) to (168, 98), which leaves room for rounding at the edges.
    int near = half / 2;
    return {s.At(160 - near, 90 - near), s.At(160 + near, 90 - near), s.At(160 - near, 90 + near),
            s.At(160 + near, 90 + near)};
  }
};

// ---- camera ---------------------------------------------------------------------------------------

TEST_F(RenderTest, CameraConvertsBetweenWorldAndScreen) {
  Camera& camera = MakeCamera({10, 5});
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 16);  // 180 / (2 * 5.625)
  EXPECT_FLOAT_EQ(camera.aspect(), 16.0f / 9.0f);

  struct Case {
    Vec3 world;
    Vec3 screen;   // y up from the bottom-left
    Vec2 logical;  // y down from the top-left
  };
  // The last row traced, with the camera at (10, 5): x = 160 + (0 - 10) * 16 = 0, y = 90 + (0 - 5)
  // * 16 = 10 from the bottom, or 180 - 10 = 170 from the top, and depth 2 - (-10) = 12.
  const Case cases[] = {
      {{10, 5, 0}, {160, 90, 10}, {160, 90}},
      {{11, 5, 0}, {176, 90, 10}, {176, 90}},
      {{10, 6, 0}, {160, 106, 10}, {160, 74}},
      {{0, 0, 2}, {0, 10, 12}, {0, 170}},
  };
  for (const Case& c : cases) {
    Vec3 screen = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(screen.z, c.screen.z, 1e-3f);
    Vec2 logical = camera.WorldToLogicalPixel(c.world.xy());
    EXPECT_NEAR(logical.x, c.logical.x, 1e-3f);
    EXPECT_NEAR(logical.y, c.logical.y, 1e-3f);
  }

  // Round trips at other sizes and positions.
  for (float size : {1.0f, 5.625f, 9.0f})
    for (Vec3 p : {Vec3{-3.25f, 7.5f, 0}, Vec3{100, -40, 1}, Vec3{10.01f, 5.02f, 0}}) {
      // The size changes on a live camera, so both conversions must use the current value and not
      // one remembered from the first frame.
      camera.orthographicSize = size;
      camera.gameObject().SetPosition({-2, 3.5f, -10});
      // The screen point carries the depth in z, which is how the way back can restore world z,
      // including the point with z = 1. The logical pixel pair below has no depth and is compared
      // in x and y only.
      Vec3 back = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p));
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
      EXPECT_NEAR(back.z, p.z, 1e-3f);
      Vec2 flat = camera.LogicalPixelToWorld(camera.WorldToLogicalPixel(p.xy()));
      EXPECT_NEAR(flat.x, p.x, 1e-3f);
      EXPECT_NEAR(flat.y, p.y, 1e-3f);
    }
  // The loops leave the size at 9, so the view is 2 * 9 = 18 units high and 18 * 16 / 9 = 32 wide.
  Rect view = camera.ViewRect();
  EXPECT_NEAR(view.Size().y, 18, 1e-4f);
  EXPECT_NEAR(view.Size().x, 32, 1e-4f);
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedEnabledOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  // An untagged camera serves as the fallback while no enabled, tagged one exists. The main camera
  // is worked out again as things change, so each step below has an immediate effect.
  auto& plain = scene().CreateObject("Plain").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &plain);
  Camera& tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &plain);
  // Switching off the object counts as much as switching off the component, and with both cameras
  // out the answer is null.
  plain.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// ---- screenshots ----------------------------------------------------------------------------------

TEST_F(RenderTest, HeadlessScreenshotShowsTheSceneAtTheCamerasPixels) {
  // The fixture has already started graphics at 320x180, so they are closed before starting again
  // at another size.
  Graphics::Shutdown();
  StartGraphics(1280, 720);  // the game's own size: 64 pixels a unit
  MakeCamera({0, 0});
  // At 64 pixels a unit with the origin at (640, 360), the left edge is 640 - 2.5 * 64 = 480 and
  // the top edge 360 - 0.5 * 64 = 328.
  MakeSprite("Red", "test_dots:red", {-2, 0});  // pivot at its centre: covers x -2.5..-1.5, y -0.5..0.5
  auto& blue = MakeSprite("Blue", "test_dots:blue", {3, 1});  // pivot at its bottom centre
  blue.gameObject().SetLocalScale({2, 2, 1});                 // covers x 2..4, y 1..3

  // The process id in the folder name keeps test processes running at the same time from writing
  // to, or deleting, each other's picture.
  fs::path file = fs::temp_directory_path() / ("inkblade_render_" + std::to_string(::getpid())) / "shot.png";
  EXPECT_FALSE(Graphics::SaveScreenshot(file)) << "no folder is made for a picture";
  fs::create_directories(file.parent_path());
  WorldRenderer::Render();
  ASSERT_TRUE(Graphics::SaveScreenshot(file));
  SurfacePtr loaded(IMG_Load(file.string().c_str()));
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The PNG loader picks its own pixel format, for instance 24 bits without alpha, so the picture
  // is converted to the 32-bit layout PixelOf needs.
  SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_EQ(shot->w, 1280);
  ASSERT_EQ(shot->h, 720);
  EXPECT_EQ(PixelOf(shot.get(), 512, 360), kRed);
  EXPECT_EQ(PixelOf(shot.get(), 481, 329), kRed);  // just inside the corner at (480, 328)
  // Two pixels left of the edge at 480. Together with the red sample at 481 this pins the edge to
  // within three pixels.
  EXPECT_EQ(PixelOf(shot.get(), 478, 360), kBack);
  EXPECT_EQ(PixelOf(shot.get(), 832, 232), kBlue);  // x 768..896, y 168..296
  EXPECT_EQ(PixelOf(shot.get(), 770, 294), kBlue);
  EXPECT_EQ(PixelOf(shot.get(), 832, 298), kBack);
  EXPECT_EQ(PixelOf(shot.get(), 10, 10), kBack);
  fs::remove_all(file.parent_path());
}

TEST_F(RenderTest, ScreenshotReportsAnUnwritablePath) {
  MakeCamera();
  WorldRenderer::Render();
  // /proc is a kernel file system in which ordinary folders and files cannot be created, so the
  // path fails even for root.
  EXPECT_FALSE(Graphics::SaveScreenshot("/proc/no/such/dir/shot.png"));
  // The log is quiet during these tests but still keeps its messages, so a failure can be checked
  // by the file name it mentions.
  EXPECT_TRUE(Log::Contains("shot.png"));
}

// ---- sprites --------------------------------------------------------------------------------------

TEST_F(RenderTest, SpritesFollowPositionRotationScaleAndMirroring) {
  MakeCamera();
  // test_quad is 2x2 pixels (red, green / blue, white) at 32 px a unit; scale 32 makes it 2 units wide.
  struct Case {
    const char* name;
    std::function<void(SceneObject&, SpriteRenderer&)> setup;
    std::vector<Rgb> quadrants;  // top-left, top-right, bottom-left, bottom-right
  };
  // Unscaled, the image is 2 / 32 = 1/16 unit, a single pixel on screen. Scale 32 makes it 32
  // pixels wide, matching the default half of 16 in Quadrants.
  const std::vector<Case> cases = {
      {"as drawn", [](SceneObject&, SpriteRenderer&) {}, {kRed, kGreen, kBlue, kWhite}},
      {"negative x scale",
       [](SceneObject& o, SpriteRenderer&) {
         o.SetLocalScale({-32, 32, 1});
       },
       {kGreen, kRed, kWhite, kBlue}},
      {"turned 180 about y",
       [](SceneObject& o, SpriteRenderer&) {
         o.SetLocalEulerAngles({0, 180, 0});
       },
       {kGreen, kRed, kWhite, kBlue}},
      {"flipX", [](SceneObject&, SpriteRenderer& r) { r.flipX = true; }, {kGreen, kRed, kWhite, kBlue}},
      {"flipX on a mirrored object",
       [](SceneObject& o, SpriteRenderer& r) {
         // Two mirrorings cancel: flipX combines with the sign of the scale and does not override
         // it, so the image looks as drawn.
         o.SetLocalScale({-32, 32, 1});
         r.flipX = true;
       },
       {kRed, kGreen, kBlue, kWhite}},
      {"flipY", [](SceneObject&, SpriteRenderer& r) { r.flipY = true; }, {kBlue, kWhite, kRed, kGreen}},
      {"quarter turn anticlockwise",
       [](SceneObject& o, SpriteRenderer&) {
         // Positive z turns anticlockwise: the top-right green moves to the top left and the
         // bottom-right white to the top right.
         o.SetLocalEulerAngles({0, 0, 90});
       },
       {kGreen, kWhite, kRed, kBlue}},
      {"half turn",
       [](SceneObject& o, SpriteRenderer&) {
         o.SetLocalEulerAngles({0, 0, 180});
       },
       {kWhite, kBlue, kGreen, kRed}},
      {"mirrored parent",
       [](SceneObject& o, SpriteRenderer&) {
         // The parent's scale multiplies into the child's, -1 * 32 in x, so a mirrored parent must
         // give the same picture as a negative scale on the sprite itself.
         SceneObject* parent = o.parent();
         parent->SetLocalScale({-1, 1, 1});
       },
       {kGreen, kRed, kWhite, kBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& parent = scene().CreateObject("Parent");
    auto& r = MakeSprite("Quad", "test_quad", {0, 0}, &parent);
    // Set before the case's own setup, because some cases replace the whole scale with a mirrored
    // one.
    r.gameObject().SetLocalScale({32, 32, 1});
    c.setup(r.gameObject(), r);
    EXPECT_EQ(Quadrants(Capture()), c.quadrants);
    World::Get().Destroy(parent);
    // Flushing completes the destruction now, before the next case draws, so no earlier quad can
    // show in its picture.
    World::Get().FlushDestroyed();
  }
}

TEST_F(RenderTest, RenderersSortByLayerThenOrderThenCreation) {
  MakeCamera();
  auto& green = MakeSprite("Green", "test_strip:f1", {0, 0});
  green.sortingLayer = "Foreground";
  green.sortingOrder = -5;
  auto& red = MakeSprite("Red", "test_dots:red", {0, 0.5f});
  red.sortingOrder = 10;
  auto& blue = MakeSprite("Blue", "test_strip:f2", {0, 0});
  blue.sortingOrder = 10;
  // Pixel row 86 is a quarter unit above the origin, where all three sprites overlap: red, centred
  // at y = 0.5, covers rows 74 to 90. The colour seen is therefore whichever was drawn last.
  auto centre = [] { return Capture().At(160, 86); };

  EXPECT_EQ(centre(), kGreen);  // a later layer beats any order
  green.SetEnabled(false);
  EXPECT_EQ(centre(), kBlue);  // same layer and order: created later draws on top
  red.sortingOrder = 11;
  EXPECT_EQ(centre(), kRed);
  // Red still has order 11 against blue's 10, but its layer comes earlier, and the layer is
  // compared first.
  red.sortingLayer = "Background";
  EXPECT_EQ(centre(), kBlue);
  blue.gameObject().SetActive(false);
  EXPECT_EQ(centre(), kRed);
  red.color.a = 0;
  EXPECT_EQ(centre(), kBack);
  // Green is disabled, blue is inactive and red is fully transparent. None of them counts as a
  // drawn renderer, so a see-through sprite is skipped before drawing.
  EXPECT_EQ(WorldRenderer::lastStats().renderers, 0);
}

TEST_F(RenderTest, UnknownSortingLayerWarnsOnceAndSortsAsDefault) {
  MakeCamera();
  auto& a = MakeSprite("A", "test_dots:red", {0, 0.5f});
  a.sortingLayer = "Misspelt";
  // With order 1 against b's untouched order, red lands on top only if the unknown layer does not
  // sort before Default.
  a.sortingOrder = 1;
  auto& b = MakeSprite("B", "test_strip:f2", {0, 0});
  b.sortingLayer = "Default";
  EXPECT_EQ(Capture().At(160, 86), kRed);
  // A second frame meets the same unknown name again, which is what shows that the warning is not
  // repeated each frame.
  Capture();
  int warnings = 0;
  // The comparison yields a bool, which adds 1 for each kept line that mentions the layer.
  for (const auto& line : Log::Kept()) warnings += line.text.find("Misspelt") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(SortingLayers::IndexOf("Background") + 1, SortingLayers::IndexOf("Default"));
}

// ---- sprite sheets --------------------------------------------------------------------------------

TEST_F(RenderTest, SpriteReferencesResolveFramesAndPlainImages) {
  const Sprite* blue = SpriteNamed("test_dots:blue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->name, "test_dots:blue");
  EXPECT_EQ(blue->rect.x, 4);
  EXPECT_EQ(blue->rect.w, 4);
  // Pivots are in pixels from the frame's top-left corner with y down, so (2, 4) in a 4x4 frame is
  // its bottom centre. At 4 pixels a unit the frame is one unit in size.
  EXPECT_EQ(blue->pivot, (Vec2{2, 4}));
  EXPECT_FLOAT_EQ(blue->pixelsPerUnit, 4);

  // Without a json the whole image is one sprite, with its pivot in the middle and 32 pixels a
  // unit.
  const Sprite* plain = SpriteNamed("test_quad");  // a png with no json
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->rect.w, 2);
  EXPECT_EQ(plain->pivot, (Vec2{1, 1}));
  EXPECT_FLOAT_EQ(plain->pixelsPerUnit, 32);

  std::string error;
  const SpriteAnimation* walk = SpriteSheet::FindAnimation("test_strip:walk", error);
  ASSERT_NE(walk, nullptr) << error;
  EXPECT_EQ(walk->frames.size(), 4u);
  // Compares pointers, not contents: animation frames refer to the sheet's own sprites, and
  // looking up a reference again gives the same object.
  EXPECT_EQ(walk->frames[1], SpriteNamed("test_strip:f1"));
  EXPECT_FLOAT_EQ(walk->fps, 10);

  struct Bad {
    const char* reference;
    std::vector<const char*> fragments;
  };
  // Each row lists words the message must contain, so that someone writing data can find the
  // mistake. A bare sheet name is refused when the sheet has several frames, as it does not say
  // which one is meant.
  const Bad bad[] = {
      {"nosuchsheet:idle", {"nosuchsheet"}},
      {"test_dots:green", {"test_dots", "green"}},
      {"test_dots", {"test_dots", "2 frames"}},
      {"../secret:x", {"data folders"}},
  };
  for (const Bad& b : bad) {
    std::string why;
    EXPECT_EQ(SpriteSheet::FindSprite(b.reference, why), nullptr) << b.reference;
    for (const char* fragment : b.fragments) EXPECT_NE(why.find(fragment), std::string::npos) << why;
  }
}

TEST_F(RenderTest, BadSheetDataIsRefusedNamingTheFrameAndField) {
  // Builds new data on each call, so one case's damage cannot reach the next.
  auto good = [] {
    return nlohmann::json::parse(R"({"image": "test_strip.png", "pixelsPerUnit": 4,
      "frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 4}, "b": {"x": 4, "y": 0, "w": 4, "h": 4}},
      "animations": {"walk": {"frames": ["a", "b"], "fps": 8}}})");
  };
  std::string error;
  // The untouched data has to load first. Only then does a refusal below prove that the one
  // spoiled field caused it.
  ASSERT_NE(SpriteSheet::FromJson(good(), "fixture", "sprites/fixture.json", error), nullptr) << error;

  struct Case {
    std::function<void(nlohmann::json&)> spoil;
    std::vector<const char*> fragments;
  };
  // Each case spoils one thing. For the frame that leaves the image, x = 14 plus w = 4 gives 18,
  // beyond the 16 pixel width.
  const Case cases[] = {
      {[](auto& j) { j.erase("image"); }, {"field 'image'"}},
      {[](auto& j) { j["image"] = "missing.png"; }, {"field 'image'", "missing.png"}},
      {[](auto& j) { j["image"] = "../../secret.png"; }, {"field 'image'", "leaves"}},
      {[](auto& j) { j["pixelsPerUnit"] = 0; }, {"pixelsPerUnit"}},
      {[](auto& j) { j["frames"]["a"]["w"] = 0; }, {"frame 'a'", "'w'"}},
      {[](auto& j) { j["frames"]["b"]["x"] = 14; }, {"frame 'b'", "leaves the 16x4 image"}},
      {[](auto& j) { j["frames"]["a"].erase("h"); }, {"frame 'a'", "'h' is missing"}},
      {[](auto& j) { j["frames"]["a"]["pivotX"] = "left"; }, {"frame 'a'", "'pivotX'"}},
      {[](auto& j) { j["animations"]["walk"]["frames"][1] = "zz"; }, {"animation 'walk'", "zz"}},
      {[](auto& j) { j["animations"]["walk"]["fps"] = 0; }, {"animation 'walk'", "fps"}},
      {[](auto& j) { j["animations"]["walk"]["fps"] = 1e30; }, {"animation 'walk'", "fps", "at most 1000"}},
  };
  for (const Case& c : cases) {
    nlohmann::json data = good();
    c.spoil(data);
    std::string why;
    EXPECT_EQ(SpriteSheet::FromJson(data, "fixture", "sprites/fixture.json", why), nullptr) << data.dump();
    // Every message must name the source file besides the frame, animation or field at fault.
    EXPECT_NE(why.find("sprites/fixture.json"), std::string::npos) << why;
    for (const char* fragment : c.fragments) EXPECT_NE(why.find(fragment), std::string::npos) << why;
  }
}

TEST_F(RenderTest, TemplatesReadSpriteFieldsAndNameBadOnes) {
  std::vector<std::string> errors;
  auto ok = Templates::FromJson(nlohmann::json::parse(R"({"name": "Coin", "components": [
      {"type": "SpriteRenderer", "sprite": "test_dots:red", "sortingLayer": "Items", "sortingOrder": 2,
       "color": [1, 1, 1, 0.5], "flipX": true}]})"),
                                "templates/Coin.json", errors);
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(errors.empty()) << errors.front();
  SceneObject* coin = Instantiate(*ok, {1, 2, 0});
  ASSERT_NE(coin, nullptr);
  auto* r = coin->GetComponent<SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  // Pointer equality again: the template's text reference resolves to the same shared sprite as a
  // direct lookup.
  EXPECT_EQ(r->sprite, SpriteNamed("test_dots:red"));
  EXPECT_EQ(r->sortingLayer, "Items");
  EXPECT_EQ(r->sortingOrder, 2);
  EXPECT_TRUE(r->flipX);
  EXPECT_FLOAT_EQ(r->color.a, 0.5f);

  // Emptied so that whatever it holds afterwards came from the second template.
  errors.clear();
  auto bad = Templates::FromJson(nlohmann::json::parse(R"({"name": "Coin", "components": [
      {"type": "SpriteRenderer", "sprite": "test_dots:nope"}]})"),
                                 "templates/BadCoin.json", errors);
  ASSERT_FALSE(errors.empty());
  // The messages are joined, since the field name and the bad value may stand in different
  // entries.
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  EXPECT_NE(all.find("sprite"), std::string::npos) << all;
  EXPECT_NE(all.find("nope"), std::string::npos) << all;
}

// ---- textures -------------------------------------------------------------------------------------

TEST_F(RenderTest, TexturesOutsideTheDataFoldersAreRefused) {
  // Three different refusals: a relative path that climbs out, a full path to a file outside the
  // roots, and a path inside them where no file exists. Each returns null and logs its own reason.
  EXPECT_EQ(Graphics::LoadTexture("../maps/platform.tmj"), nullptr);
  EXPECT_TRUE(Log::Contains("inside the data folders"));
  EXPECT_EQ(Graphics::LoadTextureFile(fs::path(INKBLADE_FIXTURES) / "maps" / "platform.tmj"), nullptr);
  EXPECT_TRUE(Log::Contains("outside the data folders"));
  EXPECT_EQ(Graphics::LoadTexture("sprites/none.png"), nullptr);
  EXPECT_TRUE(Log::Contains("sprites/none.png"));
  // A path containing .. is accepted as long as it ends up inside a root, so the check applies to
  // the resolved path and not to its spelling.
  const Texture* inside =
      Graphics::LoadTextureFile(fs::path(INKBLADE_FIXTURES) / "render/sprites/../sprites/test_quad.png");
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside, Graphics::LoadTexture("sprites/test_quad.png"));  // one texture per file
}

TEST_F(RenderTest, TexturesKeepWorkingAfterTheGraphicsRestart) {
  MakeCamera();
  MakeSprite("Red", "test_dots:red", {0, 0});
  EXPECT_EQ(Capture().At(160, 90), kRed);
  // The sprite found before the restart keeps its texture pointer. That pointer has to stay valid
  // and draw again with the new renderer, without the scene looking anything up.
  Graphics::Shutdown();
  StartGraphics(320, 180);
  EXPECT_EQ(Capture().At(160, 90), kRed);
}

TEST_F(RenderTest, OverlayPassDrawsOverTheWorldAndRunsWithoutACamera) {
  int calls = 0;
  // The callback holds a reference to the local counter, so it must not run after this test;
  // TearDown removes it.
  WorldRenderer::SetOverlayPass([&] {
    ++calls;
    Graphics::FillRect({150, 80, 20, 20}, {0, 1, 0, 1});
  });
  EXPECT_EQ(Capture().At(10, 10), (Rgb{0, 0, 0}));  // no camera: black
  EXPECT_EQ(calls, 1);
  MakeCamera();
  MakeSprite("Red", "test_dots:red", {0, 0});
  Screen s = Capture();
  // The red sprite covers x 152 to 168 and the overlay x 150 to 170, so green at both samples
  // means the overlay was drawn after the world.
  EXPECT_EQ(s.At(160, 90), kGreen);
  EXPECT_EQ(s.At(153, 90), kGreen);
  EXPECT_EQ(s.At(10, 10), kBack);
  // One call for each frame, with or without a camera.
  EXPECT_EQ(calls, 2);
}

// A headless frame draws an image it drew at the same size and mirroring the frame before from a copy
// made for that (straight into the off-screen image when untinted); the pixels, alpha included, must be
// those of the renderer drawing it afresh.
TEST_F(RenderTest, ImagesDrawnFromCopiesGiveTheRenderersOwnPixels) {
  SurfacePtr art(SDL_CreateRGBSurfaceWithFormat(0, 23, 17, 32, SDL_PIXELFORMAT_ARGB8888));
  Uint32 seed = 3;
  for (int y = 0; y < art->h; ++y)
    for (int x = 0; x < art->w; ++x) {
      // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
      // every run, so a failure can be repeated.
      seed = seed * 1664525u + 1013904223u;
      // Mixes clear, opaque and partly transparent pixels in one image, as they may take different
      // blending paths: (1, 2) gets 0, (0, 1) gets 255 and (1, 1) an alpha from the seed.
      Uint32 alpha = (x + y) % 3 == 0 ? 0 : (x * y) % 4 == 0 ? 255 : seed >> 24;
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(art->pixels) + y * art->pitch)[x] =
          alpha << 24 | (seed & 0xffffff);
    }
  const Texture* texture = Graphics::AddTexture("copied art", art.get());
  ASSERT_NE(texture, nullptr);
  struct Draw {
    const char* what;
    SDL_Rect source;
    SDL_FRect to;
    Color tint;
    bool flipX, flipY;
  };
  const Color plain{1, 1, 1, 1}, tinted{0.9f, 0.5f, 0.7f, 0.6f};
  // The list covers whole, odd and shrinking scales, mirroring, tints, fractional positions and
  // clipping at the screen's edges. The same list is drawn in both frames, so each image meets its
  // own size and mirroring again in the second.
  const Draw draws[] = {
      {"at its own size", {0, 0, 23, 17}, {10, 12, 23, 17}, plain, false, false},
      {"scaled up twice", {0, 0, 23, 17}, {40, 20, 46, 34}, plain, false, false},
      {"scaled by an odd ratio, one cell", {3, 2, 11, 9}, {100, 30, 29, 13}, plain, false, false},
      {"mirrored", {0, 0, 23, 17}, {150, 10, 46, 34}, plain, true, false},
      {"upside down", {0, 0, 23, 17}, {200, 10, 37, 40}, plain, false, true},
      {"both ways, tinted", {0, 0, 23, 17}, {250, 60, 46, 34}, tinted, true, true},
      {"tinted", {0, 0, 23, 17}, {10, 80, 46, 34}, tinted, false, false},
      {"over the top-left corner", {0, 0, 23, 17}, {-9, -7, 46, 34}, plain, false, false},
      {"at its own size over the top edge", {0, 0, 23, 17}, {120, -5, 23, 17}, plain, false, false},
      {"mirrored over the left edge", {0, 0, 23, 17}, {-9, 40, 46, 34}, plain, true, false},
      {"over the bottom-right corner", {0, 0, 23, 17}, {300, 170, 46, 34}, plain, true, false},
      {"between pixels", {0, 0, 23, 17}, {80.5f, 120.25f, 46, 34}, plain, false, false},
      {"scaled down", {0, 0, 23, 17}, {240, 110, 15, 11}, plain, false, false},
      {"stretched one way only", {0, 0, 23, 17}, {260, 120, 69, 17}, plain, false, false},
      {"scaled down, see-through", {0, 0, 23, 17}, {150, 120, 17, 13}, {1, 1, 1, 0.5f}, false, false},
  };
  auto frame = [&] {
    Graphics::Clear({0.3f, 0.6f, 0.2f, 1});
    for (const Draw& d : draws) Graphics::DrawTexture(*texture, d.source, d.to, d.tint, d.flipX, d.flipY);
    // Translucent fills over the finished images check that blending on top of them also gives the
    // same result in both frames.
    Graphics::FillRect({20, 100, 200, 60}, {0.1f, 0.05f, 0.2f, 0.78f});
    Graphics::FillRect({-5, 150, 40, 40}, {1, 1, 1, 0.5f});
    SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888));
    // Read before Present, because SDL does not promise what the back buffer holds after it.
    SDL_RenderReadPixels(Graphics::Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                         pixels->pitch);
    // Ends the frame, so the next call counts as a later one and can draw from copies. Without it
    // the second picture would not test them.
    Graphics::Present();
    return pixels;
  };
  SurfacePtr fresh = frame();  // no copies yet
  SurfacePtr copied = frame();
  for (const Draw& d : draws) {
    SCOPED_TRACE(d.what);
    int differing = 0;
    // The box is clipped to the screen so that no pixel outside the surface is read: the image at
    // (-9, -7) is compared over columns 0 to 36 and rows 0 to 26.
    for (int y = std::max(0, int(d.to.y)); y < std::min(180, int(d.to.y + d.to.h)); ++y)
      for (int x = std::max(0, int(d.to.x)); x < std::min(320, int(d.to.x + d.to.w)); ++x) {
        auto at = [&](const SurfacePtr& s) {
          return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
        };
        // Compares all 32 bits, alpha included, where PixelOf would drop the alpha.
        differing += at(fresh) != at(copied);
      }
    EXPECT_EQ(differing, 0);
  }
  // The loop above names the draw at fault but skips pixels outside the boxes, such as a partial
  // last column. This comparison covers the whole picture; both surfaces share a size and format,
  // and so a pitch.
  EXPECT_EQ(std::memcmp(fresh->pixels, copied->pixels, size_t(fresh->pitch) * 180), 0);
}

// ---- tile maps ------------------------------------------------------------------------------------

TEST_F(RenderTest, AnAtlasWithoutATileCountAndNoRowHeightHoldsNoTiles) {
  TileAtlas atlas;
  atlas.texture = Graphics::LoadTexture("sprites/test_quad.png");
  atlas.tileWidth = atlas.tileHeight = 2;
  atlas.columns = 1;
  // With a count of 0 the number of tiles has to be worked out from the image's height and the
  // height of a row.
  atlas.tileCount = 0;
  atlas.spacing = -2;  // rows of no height: the row count is not divided out
  EXPECT_FALSE(atlas.Contains(atlas.firstGid));
  // Now a row is 2 pixels high and the image holds one, so one column by one row gives a single
  // tile, and the first gid belongs to it.
  atlas.spacing = 0;
  EXPECT_TRUE(atlas.Contains(atlas.firstGid));
}

TEST_F(RenderTest, TilemapAppliesTiledFlipFlags) {
  MakeCamera();
  auto& map = scene().CreateObject("Map").AddComponent<TilemapRenderer>();
  TileAtlas atlas;
  atlas.texture = Graphics::LoadTexture("sprites/test_quad.png");  // one 2x2 tile: red, green / blue, white
  atlas.tileWidth = atlas.tileHeight = 2;
  atlas.columns = 1;
  struct Case {
    const char* name;
    uint32_t flags;
    std::vector<Rgb> quadrants;
  };
  const uint32_t H = TiledTile::kFlipX, V = TiledTile::kFlipY, D = TiledTile::kFlipDiagonal;
  // The diagonal flip swaps the top-right and bottom-left corners and applies before the other
  // two. For D | H the tile first becomes red, blue over green, white, and mirroring that gives
  // blue, red over white, green.
  const Case cases[] = {
      {"none", 0, {kRed, kGreen, kBlue, kWhite}},
      {"horizontal", H, {kGreen, kRed, kWhite, kBlue}},
      {"vertical", V, {kBlue, kWhite, kRed, kGreen}},
      {"both", H | V, {kWhite, kBlue, kGreen, kRed}},
      {"diagonal", D, {kRed, kBlue, kGreen, kWhite}},
      {"turned clockwise (diagonal + horizontal)", D | H, {kBlue, kRed, kWhite, kGreen}},
      {"turned anticlockwise (diagonal + vertical)", D | V, {kGreen, kWhite, kRed, kBlue}},
      {"diagonal + both", D | H | V, {kWhite, kGreen, kBlue, kRed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileGrid grid;
    grid.width = grid.height = 1;
    grid.cellSize = {2, 2};
    // One cell of 2 units starting at (-1, -1) is centred on the origin and 32 pixels across, as
    // Quadrants expects.
    grid.origin = {-1, -1};
    // The raw value holds the tile number in its low bits and the flip flags in its high ones, as
    // Tiled stores them; Decode takes them apart.
    grid.cells = {TiledTile::Decode(1 | c.flags)};
    map.SetTiles(grid, {atlas});
    EXPECT_EQ(Quadrants(Capture()), c.quadrants);
    // The one-atlas form takes the same raw values (one unit a cell).
    map.SetTiles(1, 1, 2, 2, atlas.texture, 1, {1 | c.flags}, {-0.5f, -0.5f});
    // Here the cell is one unit, 16 pixels, so the samples move in to 4 pixels from the centre.
    EXPECT_EQ(Quadrants(Capture(), 8), c.quadrants);
  }
}

TEST_F(RenderTest, TilemapPlacesCellsFromTheTopRowAndSkipsEmptyOnes) {
  MakeCamera();
  auto& o = scene().CreateObject("Map");
  // The 3x2 grid then covers x -1.5 to 1.5 and y -1 to 1. Its columns are centred on pixels 144,
  // 160 and 176 and its rows on 82 and 98.
  o.SetPosition({-1.5f, -1, 0});
  auto& map = o.AddComponent<TilemapRenderer>();
  // test_quad as four 1-pixel tiles: gid 1 red, 2 green, 3 blue, 4 white.
  map.SetTiles(3, 2, 1, 1, Graphics::LoadTexture("sprites/test_quad.png"), 2, {1, 0, 2, 3, 4, 0}, {0, 0});
  Screen s = Capture();
  EXPECT_EQ(s.At(144, 82), kRed);
  EXPECT_EQ(s.At(160, 82), kBack);
  EXPECT_EQ(s.At(176, 82), kGreen);
  EXPECT_EQ(s.At(144, 98), kBlue);
  EXPECT_EQ(s.At(160, 98), kWhite);
  EXPECT_EQ(s.At(176, 98), kBack);
  EXPECT_EQ(s.At(144, 70), kBack);  // above the grid
  // Only the four cells with a tile count; the two zeros are skipped.
  EXPECT_EQ(map.lastDrawnTiles(), 4);
  // Row 0 is the top row, so cell (2, 0) is the third value in the list.
  EXPECT_EQ(map.GetTile(2, 0).gid, 2u);

  map.color = {1, 1, 1, 0};
  EXPECT_EQ(Capture().At(144, 82), kBack);

  map.color = Color::White();
  // Two cells where six are needed: the call is refused with a warning and leaves the grid empty,
  // so neither the earlier map nor a half-filled one stays behind.
  map.SetTiles(3, 2, 1, 1, Graphics::LoadTexture("sprites/test_quad.png"), 2, {1, 2}, {0, 0});
  EXPECT_TRUE(Log::Contains("2 cells for a 3x2 grid"));
  EXPECT_EQ(map.grid().cells.size(), 0u);
}

TEST_F(RenderTest, TilemapDrawsOnlyTheCellsInView) {
  // Over the middle of the 200x30 level, so the view is filled with tiles on every side and the
  // count reflects only what culling keeps.
  Camera& camera = MakeCamera({100, 15});
  auto& map = scene().CreateObject("Level").AddComponent<TilemapRenderer>();
  map.SetTiles(200, 30, 1, 1, Graphics::LoadTexture("sprites/test_quad.png"), 2,
               std::vector<uint32_t>(200 * 30, 3), {0, 0});
  Capture();
  // The view is 20 x 11.25 units; a margin of a cell or two around it may be drawn, not the level.
  EXPECT_GE(map.lastDrawnTiles(), 20 * 11);
  EXPECT_LE(map.lastDrawnTiles(), 24 * 16);
  // The view now spans x 390 to 410, far past the level's right edge at 200.
  camera.gameObject().SetPosition({400, 15, -10});
  Capture();
  EXPECT_EQ(map.lastDrawnTiles(), 0);
}

// ---- parallax -------------------------------------------------------------------------------------

TEST_F(RenderTest, ParallaxLayersRepeatAndMoveByTheirFactor) {
  Camera& camera = MakeCamera();
  auto& o = scene().CreateObject("Sky");
  auto& layer = o.AddComponent<ParallaxLayer>();
  layer.sprite = SpriteNamed("test_dots:red");  // 1 unit, pivot at its centre
  layer.parallaxFactor = {0, 0};                // fixed to the camera
  Screen s = Capture();
  EXPECT_EQ(s.At(2, 90), kRed);
  // Samples close to both screen edges show that the one-unit sprite is repeated across the whole
  // width. The background 20 pixels above the centre shows that it does not repeat vertically.
  EXPECT_EQ(s.At(317, 90), kRed);
  EXPECT_EQ(s.At(160, 70), kBack);

  // A fractional position, so the repeats do not line up with whole units by chance.
  camera.gameObject().SetPosition({37.3f, 4, -10});
  s = Capture();
  EXPECT_EQ(s.At(2, 90), kRed);
  EXPECT_EQ(s.At(160, 70), kBack);

  layer.parallaxFactor = {1, 1};  // moves with the world: its row is at world y = 0, 4 units below
  s = Capture();
  EXPECT_EQ(s.At(100, 90 + 64), kRed);
  EXPECT_EQ(s.At(100, 90), kBack);

  layer.parallaxFactor = {1, 0.5f};  // half way: 2 units below
  // The camera is at y = 4: half of that puts the row 2 units below the centre and the offset one
  // more, so 3 * 16 = 48 pixels.
  layer.offset = {0, -1};
  EXPECT_EQ(Capture().At(100, 90 + 48), kRed);

  // Every renderer draws over the backdrop, whatever its layer.
  layer.parallaxFactor = {0, 0};
  layer.offset = {};
  auto& front = MakeSprite("Blue", "test_strip:f2", {37.3f, 3.5f});
  front.sortingLayer = "Background";
  // The earliest layer tested and a very low order: if parallax layers took part in the normal
  // sorting, this sprite could end up behind one.
  front.sortingOrder = -100;
  EXPECT_EQ(Capture().At(160, 86), kBlue);
  EXPECT_EQ(WorldRenderer::lastStats().parallaxLayers, 1);
}

// ---- lines ----------------------------------------------------------------------------------------

TEST_F(RenderTest, LinesHaveWidthAndFollowTheirSpace) {
  MakeCamera();
  auto& o = scene().CreateObject("Rope");
  auto& line = o.AddComponent<LineRenderer>();
  // The line runs from pixel 160 - 64 = 96 to 224, and its width of 1 covers rows 114 to 130.
  line.points = {{-4, -2, 0}, {4, -2, 0}};
  line.width = 1;
  line.color = {0, 1, 0, 1};
  Screen s = Capture();
  EXPECT_EQ(s.At(160, 122), kGreen);  // y = -2 is pixel row 122; half a unit is 8 pixels
  EXPECT_EQ(s.At(160, 127), kGreen);
  EXPECT_EQ(s.At(160, 112), kBack);
  EXPECT_EQ(s.At(90, 122), kBack);  // beyond x = -4

  // The same points now count from the object, which has moved up 3 units: y = -2 + 3 = 1, or 48
  // pixels higher than before.
  line.useWorldSpace = false;
  o.SetPosition({0, 3, 0});
  s = Capture();
  EXPECT_EQ(s.At(160, 122 - 48), kGreen);
  EXPECT_EQ(s.At(160, 122), kBack);
}

TEST_F(RenderTest, LineTexturesStretchOrRepeat) {
  MakeCamera();
  auto& line = scene().CreateObject("Chain").AddComponent<LineRenderer>();
  line.points = {{0, 0, 0}, {2, 0, 0}};  // pixels 160..192 along, 82..98 across
  line.width = 1;
  line.sprite = SpriteNamed("test_quad");  // square: one repeat is one unit long at width 1
  // Stretch lays the image once over the whole 32 pixels, so the colour changes at 176, halfway
  // along.
  line.textureMode = LineTextureMode::Stretch;
  Screen s = Capture();
  EXPECT_EQ(s.At(164, 85), kRed);
  EXPECT_EQ(s.At(164, 95), kBlue);
  EXPECT_EQ(s.At(180, 85), kGreen);
  EXPECT_EQ(s.At(188, 95), kWhite);

  // Tile repeats every 16 pixels: red to 168, green to 176, then red again, which is why pixel 180
  // changes from green to red.
  line.textureMode = LineTextureMode::Tile;
  s = Capture();
  EXPECT_EQ(s.At(164, 85), kRed);
  EXPECT_EQ(s.At(172, 85), kGreen);
  EXPECT_EQ(s.At(180, 85), kRed);
  EXPECT_EQ(s.At(188, 95), kWhite);
}

TEST_F(RenderTest, LongTiledLinesRepeatTheirImageAllAlong) {
  MakeCamera();
  // Red and green on top, blue and white below, 16 pixels square (the renderer's triangles need more than
  // a pixel or two of image to follow it).
  SurfacePtr art(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(art->pixels) + y * art->pitch)[x] =
          y < 8 ? (x < 8 ? 0xffff0000 : 0xff00ff00) : (x < 8 ? 0xff0000ff : 0xffffffff);
  // The line keeps a pointer to this local sprite, so no frame may be drawn after the test body
  // returns.
  Sprite quad;
  quad.texture = Graphics::AddTexture("line quad", art.get());
  quad.rect = {0, 0, 16, 16};
  auto& line = scene().CreateObject("Beam").AddComponent<LineRenderer>();
  // 18 units along the middle row (pixels 16..304), then 5 units down the right side (rows 90..170).
  line.points = {{-9, 0, 0}, {9, 0, 0}, {9, -5, 0}};
  line.sprite = &quad;
  line.textureMode = LineTextureMode::Tile;

  line.width = 1;  // one repeat a unit, 16 pixels
  Screen s = Capture();
  // Column x is where a repeat starts; the samples 4 and 12 pixels further on fall in the middle
  // of the left and right halves. The vertical part covers x 296 to 312 and so hides the end of
  // the last repeat, which starts at 288.
  for (int repeat = 0; repeat < 17; ++repeat) {  // the last one lies under the corner
    SCOPED_TRACE("along the row, repeat " + std::to_string(repeat));
    int x = 16 + 16 * repeat;
    EXPECT_EQ(s.At(x + 4, 85), kRed);
    EXPECT_EQ(s.At(x + 12, 85), kGreen);
    EXPECT_EQ(s.At(x + 4, 95), kBlue);
    EXPECT_EQ(s.At(x + 12, 95), kWhite);
  }
  // Going down, the image's top row lies on the line's left: the screen's right.
  for (int repeat = 1; repeat < 5; ++repeat) {
    SCOPED_TRACE("down the side, repeat " + std::to_string(repeat));
    // Starts at repeat 1 because the corner overlaps the first. The 18 units before the corner are
    // a whole number of repeats, so a new one begins exactly at row 90.
    int y = 90 + 16 * repeat;
    EXPECT_EQ(s.At(308, y + 4), kRed);
    EXPECT_EQ(s.At(308, y + 12), kGreen);
    EXPECT_EQ(s.At(300, y + 4), kBlue);
    EXPECT_EQ(s.At(300, y + 12), kWhite);
  }

  // Repeats whose length no binary fraction gives exactly, as a thin beam's image gives: every stretch of
  // eight pixels along both segments shows some of the line (seams between repeats may round away a pixel).
  for (float width : {0.2f, 0.3f, 0.15f, 0.7f}) {
    SCOPED_TRACE("width " + std::to_string(width));
    line.width = width;
    s = Capture();
    // Counts a pixel as drawn if it differs from the background, whatever its colour, as thin
    // lines need not show clean quadrants.
    auto drawn = [&](int x, int y) { return s.At(x, y) != kBack; };
    int emptyStretches = 0;
    for (int x = 16; x < 296; x += 8) {
      bool any = false;
      // Looks at the rows on both sides of the line's centre, since rounding may put a thin line
      // (0.15 units is 2.4 pixels) more on one than the other.
      for (int i = 0; i < 8; ++i) any = any || drawn(x + i, 89) || drawn(x + i, 90);
      emptyStretches += !any;
    }
    for (int y = 100; y < 170; y += 8) {
      bool any = false;
      for (int i = 0; i < 8; ++i) any = any || drawn(303, y + i) || drawn(304, y + i);
      emptyStretches += !any;
    }
    EXPECT_EQ(emptyStretches, 0);
  }
}

TEST_F(RenderTest, SteadyFramesOfLinesAllocateNothing) {
  MakeCamera();
  auto& rope = scene().CreateObject("Rope").AddComponent<LineRenderer>();
  rope.points = {{-6, 2, 0}, {0, -1, 0}, {6, 2, 0}};
  // The loop adds a segment from the last point back to the first, so closing the line is part of
  // the measurement too.
  rope.loop = true;
  rope.sprite = SpriteNamed("test_quad");
  rope.textureMode = LineTextureMode::Tile;
  rope.width = 0.3f;
  // The first frames may allocate, for example while buffers grow to the size they need. Counting
  // starts once that has settled.
  for (int i = 0; i < 3; ++i) WorldRenderer::Render();
  long before = AllocationsSoFar();
  for (int i = 0; i < 5; ++i) WorldRenderer::Render();
  EXPECT_EQ(AllocationsSoFar() - before, 0);
}

// ---- effects --------------------------------------------------------------------------------------

TEST_F(RenderTest, CameraShakeMovesTheViewButNotTheCamera) {
  Camera& camera = MakeCamera({5, 2});
  // Called without naming a camera: it finds the main one and puts a CameraShake on it, as the
  // next line checks.
  CameraShake::Shake(0.5f, 10, 0.5f);
  ASSERT_NE(camera.gameObject().GetComponent<CameraShake>(), nullptr);
  float largest = 0;
  for (int frame = 0; frame < 20; ++frame) {
    StepWorld(1.0f / 60);
    WorldRenderer::Render();
    // The view's centre less the camera's own position leaves only the shake.
    Vec2 moved = WorldRenderer::lastView().center - Vec2{5, 2};
    largest = std::max(largest, moved.Length());
    EXPECT_LE(std::fabs(moved.x), 0.5f + 1e-4f);
    EXPECT_LE(std::fabs(moved.y), 0.5f + 1e-4f);
    EXPECT_EQ(camera.gameObject().position(), (Vec3{5, 2, -10}));
  }
  // Without a lower limit the test would also pass if nothing shook at all.
  EXPECT_GT(largest, 0.1f);
  // With the 20 frames before, 40 / 60 = 0.67 seconds have passed, longer than the shake, so the
  // view must be back exactly and not just nearly.
  for (int frame = 0; frame < 20; ++frame) StepWorld(1.0f / 60);
  WorldRenderer::Render();
  EXPECT_EQ(WorldRenderer::lastView().center, (Vec2{5, 2}));

  // On scaled time: a paused game holds the shake.
  CameraShake::Shake(0.5f, 10, 0.5f);
  StepWorld(1.0f / 60);
  Vec2 held = camera.gameObject().GetComponent<CameraShake>()->offset();
  Time::SetTimeScale(0);
  for (int frame = 0; frame < 60; ++frame) StepWorld(1.0f / 60);
  // A full second of unscaled frames passes, twice the shake's length, yet neither the offset nor
  // the time left moves.
  EXPECT_EQ(camera.gameObject().GetComponent<CameraShake>()->offset(), held);
  EXPECT_TRUE(camera.gameObject().GetComponent<CameraShake>()->IsShaking());
  // The time scale is global, so it goes back to normal before the test ends.
  Time::SetTimeScale(1);
}

TEST_F(RenderTest, FadesReachTheirColourOnScaledTime) {
  auto& sprite = MakeSprite("Ghost", "test_dots:red", {0, 0});
  auto& map = scene().CreateObject("Map").AddComponent<TilemapRenderer>();
  struct Case {
    const char* name;
    std::function<void(Color, float)> fade;
    std::function<Color()> colour;
  };
  // Sprites and tile maps fade through different classes; the two functions in each case let one
  // body check both for the same behaviour.
  const Case cases[] = {
      {"sprite", [&](Color c, float d) { SpriteFade::FadeSprite(sprite, c, d); },
       [&] { return sprite.color; }},
      {"tile map", [&](Color c, float d) { TilemapFade::FadeTilemap(map, c, d); }, [&] { return map.color; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.fade({0, 0, 0, 0}, 1.0f);
    // Half of the one second fade, from white to clear black, so red and alpha should both be near
    // 0.5.
    for (int i = 0; i < 30; ++i) StepWorld(1.0f / 60);
    EXPECT_NEAR(c.colour().r, 0.5f, 0.02f);
    EXPECT_NEAR(c.colour().a, 0.5f, 0.02f);
    Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) StepWorld(1.0f / 60);
    EXPECT_NEAR(c.colour().a, 0.5f, 0.02f);
    Time::SetTimeScale(1);
    // One frame more than the remaining half second, so that rounding in the added frame times
    // cannot leave the fade just short. The end colour is then compared exactly.
    for (int i = 0; i < 31; ++i) StepWorld(1.0f / 60);
    EXPECT_EQ(c.colour(), (Color{0, 0, 0, 0}));

    // A new fade starts from where the colour is and replaces the old one; 0 seconds is at once.
    c.fade({1, 1, 1, 1}, 2.0f);
    StepWorld(0.5f);
    c.fade({0, 0, 1, 1}, 0);
    // No step lies between the call and this check, so a fade of 0 seconds sets the colour inside
    // the call.
    EXPECT_EQ(c.colour(), (Color{0, 0, 1, 1}));
    // The replaced fade had 1.5 seconds to go. Five more seconds without a change show that it was
    // dropped and not merely paused.
    for (int i = 0; i < 10; ++i) StepWorld(0.5f);
    EXPECT_EQ(c.colour(), (Color{0, 0, 1, 1}));
  }
  // Three fades on one sprite share a single component, so repeated fades do not pile up on the
  // object.
  EXPECT_EQ(sprite.gameObject().GetComponents<SpriteFade>().size(), 1u);
}

TEST_F(RenderTest, AfterImageTrailLeavesFadingGhostsBehindTheSprite) {
  MakeCamera();
  auto& sprite = MakeSprite("Runner", "test_dots:red", {0, 0});
  sprite.sortingOrder = 3;
  auto& trail = sprite.gameObject().AddComponent<AfterImageTrail>();
  trail.SetOn(true);
  StepWorld(1.0f / 60);  // a ghost at once, where the sprite is
  EXPECT_EQ(trail.ghostCount(), 1);
  // One below the sprite's order of 3, so the ghosts lie behind it.
  EXPECT_EQ(trail.SortOrder(), 2);

  // Moves the sprite 48 pixels away, so the ghost left at the origin can be read without the
  // sprite over it.
  sprite.gameObject().SetPosition({3, 0, 0});
  Screen s = Capture();
  EXPECT_EQ(s.At(160 + 48, 90), kRed);
  Rgb ghost = s.At(160, 90);
  // Red in the mix is about 51 + 0.57 * 204 = 167, well between the two limits of 111 and 230.
  EXPECT_GT(ghost.r, kBack.r + 60);  // about 0.57 of the way from the background to red
  EXPECT_LT(ghost.r, 230);
  // A pure red sprite over grey lowers green and blue by the same amount, so a difference would
  // mean a wrong tint.
  EXPECT_EQ(ghost.g, ghost.b);

  for (int i = 0; i < 30; ++i) StepWorld(1.0f / 60);
  // That gives about 0.3 / 0.05 = 6 ghosts at a time; the limits leave room for frame times that
  // do not divide evenly.
  EXPECT_GE(trail.ghostCount(), 4);  // one each 0.05 s, each kept 0.3 s
  EXPECT_LE(trail.ghostCount(), 8);
  trail.SetOn(false);
  // 19 / 60 = 0.32 seconds, just over a ghost's lifetime: switching off stops new ghosts, while
  // those already there fade out on their own.
  for (int i = 0; i < 19; ++i) StepWorld(1.0f / 60);
  EXPECT_EQ(trail.ghostCount(), 0);
  EXPECT_EQ(Capture().At(160, 90), kBack);
}

}  // namespace

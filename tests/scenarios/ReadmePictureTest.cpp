// The README's picture is made by tools/docs/readme-picture; the committed one must be what it makes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "support/RunGame.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(INKBLADE_SCENARIOS) / ".." / "..";

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Converting to RGBA32 gives every picture four bytes a pixel in the same channel order, whatever
// the PNG stores, and DifferingPixels counts on that. A file that can't be read or converted gives
// null, so callers test the result first.
Picture Load(const std::filesystem::path& file) {
  Picture loaded(IMG_Load(file.c_str()));
  if (!loaded) return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The argv pointers lead into the strings of `args`, which therefore must live until the spawn.
// posix_spawn doesn't search PATH, so the first argument has to be a path. A program that can't
// start or is ended by a signal gives -1.
int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Walks the size of `made`, so `other` must be at least as wide and high. Rows are stepped by each
// surface's own pitch, since they may be padded, and a pixel counts once however many of its
// channels differ.
int DifferingPixels(const Picture& made, const Picture& other) {
  int differing = 0;
  for (int y = 0; y < made->h; ++y) {
    const auto* a = static_cast<const Uint8*>(made->pixels) + y * made->pitch;
    const auto* b = static_cast<const Uint8*>(other->pixels) + y * other->pitch;
    for (int x = 0; x < made->w; ++x) differing += std::memcmp(a + 4 * x, b + 4 * x, 4) != 0;
  }
  return differing;
}

// The software renderer draws an image it drew at the same size the frame before from a copy scaled once;
// that must give the very pixels of drawing it scaled.
TEST(ReadmePictureTest, AFrameDrawnFromScaledCopiesLooksLikeOneDrawnAlone) {
  const auto dir = testing_support::TempDir("scaled-copies");
  const std::string input = (kRoot / "tests/scenarios/level1.input").string();
  for (const char* frame : {"300", "1115"}) {
    SCOPED_TRACE(frame);
    // For frame 300 the second run also takes a shot of 299, while the first takes 300 alone.
    const std::string before = std::to_string(std::stoi(frame) - 1);
    // Each run starts from fresh progress: coins taken by the first would show in the second's HUD.
    int runs = 0;
    // The save folders come out as save300-1 and save300-2, then save1115-1 and so on; the frame
    // in the name keeps them apart although `runs` starts again at 0.
    auto run = [&](std::vector<std::string> shots) {
      const std::string save = (dir / ("save" + std::string(frame) + "-" + std::to_string(++runs))).string();
      std::vector<std::string> args = {INKBLADE_EXE, "--headless",
                                       "--fixed-dt", "0.016666",
                                       "--seed",     "1",
                                       "--level",    "1",
                                       "--input",    input,
                                       "--frames",   "1200",
                                       "--save-dir", save};
      for (auto& shot : shots) args.insert(args.end(), {"--screenshot-at", shot});
      return RunProgram(args);
    };
    ASSERT_EQ(run({std::string(frame) + ":" + (dir / "alone.png").string()}), 0);
    ASSERT_EQ(run({before + ":" + (dir / "before.png").string(),
                   std::string(frame) + ":" + (dir / "copied.png").string()}),
              0);
    Picture alone = Load(dir / "alone.png"), copied = Load(dir / "copied.png");
    ASSERT_TRUE(alone && copied) << IMG_GetError();
    EXPECT_EQ(DifferingPixels(alone, copied), 0);
  }
}

TEST(ReadmePictureTest, TheCommittedPictureIsTheOneTheToolMakes) {
  const auto fresh = testing_support::TempDir("readme-picture") / "level1.png";
  // The tool writes into a temporary folder, so the committed picture is never overwritten by the
  // test.
  ASSERT_EQ(RunProgram({(kRoot / "tools/docs/readme-picture").string(), INKBLADE_EXE, fresh.string()}), 0);
  Picture made = Load(fresh), committed = Load(kRoot / "docs/level1.png");
  ASSERT_TRUE(made) << IMG_GetError();
  ASSERT_TRUE(committed) << IMG_GetError();
  // The sizes must agree before the pixels are compared, or DifferingPixels could read past the
  // smaller picture.
  ASSERT_EQ(made->w, committed->w);
  ASSERT_EQ(made->h, committed->h);
  EXPECT_EQ(DifferingPixels(made, committed), 0)
      << "docs/level1.png is out of date: run tools/docs/readme-picture and commit it";
}

}  // namespace

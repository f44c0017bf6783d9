/*
 * Turns a command line into launch options, starts the services a run needs, drives the frame loop
 * and yields the process exit code. ParseArgs builds the options, Init copies them into one
 * file-wide state and brings the services up, Run calls RunFrame until a stop condition holds, and
 * Shutdown takes the services down. The shared state carries the options, the input script, the
 * quit flag, the frame number and the unspent physics time between these calls. Init therefore has
 * to succeed before Run. Focus listeners sit in a separate static, so they outlast the reset that
 * Init does.
 */
#include "engine/app/Application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/app/CommandLineValues.h"
#include "engine/app/FixedStepClock.h"
#include "engine/app/ReplaySession.h"
#include "engine/app/StateDump.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundCache.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/object/Activity.h"
#include "engine/object/SaveStore.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRenderer.h"

// The process environment, handed on unchanged to the program that OpenURL starts.
extern char** environ;

namespace engine {
namespace {
struct AppState {
  LaunchOptions options;
  std::optional<InputScript> script;
  bool quit = false;
  // Scaled seconds that have passed but were not yet simulated; StepPhysics carries the remainder
  // from frame to frame.
  float physicsAccumulator = 0;
  // Zero-based number of the frame being run; RunFrame raises it last, so between frames it equals
  // the count of finished frames.
  int frame = 0;
  bool drawThisFrame = true;  // a window that catches up on several steps draws only the last
};
struct FocusListener {
  int id;
  std::function<void(bool)> call;
};
struct FocusListeners {
  std::vector<FocusListener> listeners;
  // Only ever counts up, so a number kept after its listener was removed can't hit a newer one.
  int nextId = 1;
};
FocusListeners& Focus() {
  static FocusListeners f;
  return f;
}

// Reacts to the two keyboard focus events of a window and ignores the rest.
void NotifyFocus(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return;
  if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) return;
  const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
  // The copy also keeps each function object alive while it runs. A listener removed during this
  // round is still called in it if its turn had not come, and one added now first hears the next
  // change.
  const auto listeners = Focus().listeners;  // a listener may remove itself
  for (const auto& l : listeners) l.call(focused);
}
// Built on first use and replaced as a whole by Init, so a second run in the same process starts
// at frame 0 with no quit request.
AppState& App() {
  static AppState s;
  return s;
}

// Empties SDL's queue and offers each event to every handler in turn; none of them can keep it
// from the next. A quit event only sets the flag, so the frame in progress is still completed.
void PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) App().quit = true;
    NotifyFocus(e);
    Graphics::HandleEvent(e);
    Input::HandleEvent(e);
    UiEvents::HandleEvent(e);
    UiNavigation::HandleEvent(e);
  }
}

// Plays the script's events for this frame into the same action and interface queues that the
// dispatch calls after it in RunFrame work through. Each event is reported to ReplaySession before
// it is injected.
void DeliverScriptedInput(int frame) {
  if (!App().script) return;
  for (const auto& ev : App().script->EventsAt(frame)) {
    ReplaySession::Scripted(ev);
    if (ev.kind == InputScript::Event::Kind::Action)
      ActionMap::InjectAction(ev.action, ev.down);
    else
      UiEvents::InjectPointer(0, ev.position, ev.down);
  }
}

// A window shows the last frame of each batch of steps; a headless run only the frames it takes pictures of.
bool FrameIsSeen() {
  const auto& o = App().options;
  if (!o.headless && App().drawThisFrame) return true;
  // Windowed runs get here too, for the steps of a batch that aren't its last, so a screenshot
  // frame is drawn even when the window would have skipped it.
  for (const auto& shot : o.screenshots)
    if (shot.first == App().frame) return true;
  return false;
}

void UpdateActivity() {
  Camera* camera = Camera::main();
  // With no camera there is no view to measure from, so the region is cleared instead of keeping
  // the one from an earlier frame.
  if (!camera) return Activity::ClearAwakeRegion();
  Rect view = camera->ViewRect();
  const Vec2 margin{Activity::kAwakeMargin, Activity::kAwakeMargin};
  // The view grows by the margin on each side, so objects wake before they scroll in. With a
  // margin of 2, a view from (0, 0) to (16, 9) gives a region from (-2, -2) to (18, 11).
  Activity::SetAwakeRegion({view.min - margin, view.max + margin});
}

void StepPhysics() {
  // Fixed steps of scaled time; a long frame runs several, capped so a stall cannot snowball.
  float step = Time::fixedDeltaTime();
  App().physicsAccumulator += Time::deltaTime();
  int steps = 0;
  // The tiny allowance keeps float rounding from delaying a step that is due. With a step of 0.02
  // and frames of 1/60 s, the first frame runs none (0.0167), the second runs one and leaves
  // 0.0133, and the sixth arrives at about 0.02, where rounding alone could fall short.
  while (App().physicsAccumulator + 1e-6f >= step && steps < 8) {
    Physics::Simulate(step);
    App().physicsAccumulator -= step;
    ++steps;
  }
  // At the cap the rest of the time is dropped, not owed to later frames. With a step of 0.02, a
  // frame of 0.5 s simulates 0.16 s and forgets the other 0.34.
  if (steps == 8) App().physicsAccumulator = 0;
}
}  // namespace

void Application::RunFrame(float realSeconds) {
  World& world = World::Get();
  Time::Advance(realSeconds);
  // 1. the scene change asked for in the previous frame
  SceneManager::ApplyPendingLoad();
  // 2. input: devices, scripted actions, action callbacks, pointers to the interface
  Input::BeginFrame();
  // Device events come first and scripted ones second, both ahead of the dispatch calls, so
  // callbacks see the two kinds in the same frame.
  PumpEvents();
  DeliverScriptedInput(App().frame);
  ActionMap::DispatchAll();
  UiEvents::Dispatch();
  // 3. physics steps, each followed by its contact notifications
  StepPhysics();
  // 4. far objects wake or sleep by the camera's view (see Activity.h); then the first frames of newly
  // active components, then each frame
  UpdateActivity();
  world.RunStarts();
  world.RunUpdates();
  // 5. timed sequences and delayed calls that fell due
  world.ResumeSequences();
  // 6. end of frame
  world.RunLateUpdates();
  // 7. destruction, drawing, sound
  world.FlushDestroyed();
  // Drawing follows the flush, so objects destroyed during this frame are gone from its picture.
  // An unseen frame skips only the drawing; its simulation and sound still run.
  if (FrameIsSeen()) {
    WorldRenderer::Render();
    UiRenderer::Render();
    Graphics::Present();
  }
  if (Camera* camera = Camera::main()) AudioMixer::SetListener(camera->gameObject().position().xy());
  // Sound advances by the frame's real seconds, whereas physics uses the scaled delta time.
  AudioMixer::Update(realSeconds);
  ++App().frame;
}

// Walks the arguments once from left to right. When a flag that takes a single value is repeated,
// the last one wins, while screenshots and data folders pile up. The first bad argument ends the
// walk with `error` set.
std::optional<LaunchOptions> Application::ParseArgs(int argc, char** argv, std::string& error) {
  LaunchOptions o;
  // Takes the next argument as the flag's value and moves the caller's index onto it, so the loop
  // goes on after it. For "--level 3" with i at 1 it returns argv[2] and leaves i at 2. Whatever
  // follows is taken, even text that looks like another flag.
  auto need = [&](int& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--windowed") {
      o.fullscreen = false;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--screen") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      auto screen = ParseScreen(a, *v, error);
      if (!screen) return std::nullopt;
      o.screenWidth = screen->width;
      o.screenHeight = screen->height;
      o.screenGiven = true;
    } else if (a == "--check-levels") {
      o.checkLevels = true;
    } else if (a == "--dev") {
      o.developer = true;
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--list-types") {
      o.listTypes = true;
    } else if (a == "--fixed-dt") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      auto dt = ParseNumber(a, *v, kMinFixedDt, kMaxFixedDt, error);
      if (!dt) return std::nullopt;
      o.fixedDt = float(*dt);
    } else if (a == "--seed") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      o.seed = ParseSeed(a, *v, error);
      if (!o.seed) return std::nullopt;
    } else if (a == "--frames") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      auto frames = ParseWholeNumber(a, *v, 0, kMaxFrames, error);
      if (!frames) return std::nullopt;
      o.frames = int(*frames);
    } else if (a == "--input") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      o.inputFile = *v;
    } else if (a == "--screenshot-at") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      // Splits at the first colon, so the file name may hold more of them: "120:a:b.png" means
      // frame 120 and file "a:b.png". A missing colon or an empty file name, as in "120:", is
      // refused.
      auto colon = v->find(':');
      if (colon == std::string::npos || colon + 1 >= v->size())
        return error = "--screenshot-at wants FRAME:FILE.png, got '" + *v + "'", std::nullopt;
      // Frames count from 0, so the highest one a run of kMaxFrames can reach is kMaxFrames - 1.
      auto frame = ParseWholeNumber("--screenshot-at FRAME", std::string_view(*v).substr(0, colon), 0,
                                    kMaxFrames - 1, error);
      if (!frame) return std::nullopt;
      o.screenshots.emplace_back(int(*frame), v->substr(colon + 1));
    } else if (a == "--state-out") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      o.stateOut = *v;
    } else if (a == "--level") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      auto level = ParseWholeNumber(a, *v, 1, 100000, error);
      if (!level) return std::nullopt;
      o.level = int(*level);
    } else if (a == "--map") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      o.map = *v;
    } else if (a == "--save-dir") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      o.saveDir = *v;
    } else if (a == "--data-dir") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      o.dataDirs.emplace_back(*v);
    } else if (a == "--record" || a == "--replay") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      (a == "--record" ? o.recordFile : o.replayFile) = *v;
    } else if (a == "--replay-update") {
      o.replayUpdate = true;
    } else {
      error = "unknown argument '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // The checks across options wait until the whole line is read, so the order of flags doesn't
  // matter to them. They are skipped when help is asked for.
  if (!o.help && !CheckLaunchOptions(o, error)) return std::nullopt;
  if (!ReplaySession::Prepare(o, error)) return std::nullopt;
  return o;
}

std::string Application::Usage(const std::string& program) {
  return "Usage: " + program + R"( [options]
  --level N              start straight in level N
  --map FILE.tmj         play a level file made in Tiled
  --windowed             play in a window (default)
  --fullscreen           play full screen (F11 or Alt+Enter toggles)
  --screen WxH           the screen in pixels, e.g. 960x720 for a tablet's 4:3 (default 1280x720)
  --save-dir DIR         keep saved progress in DIR
  --data-dir DIR         look for game data in DIR before the built-in assets (repeatable)
  --check-levels         load every level and template (or only the --map file), report problems, exit
  --dev                  turn on the developer shortcuts (Ctrl+G coins, Ctrl+Shift+R wipes progress, ...)
  --no-ads               show no ads (the offers paid by watching one are hidden)
  --headless             run with no window and no sound device
  --fixed-dt S           fixed frame time in seconds (deterministic runs)
  --seed N               seed of the random generator
  --frames N             stop after N frames
  --input FILE           play input actions from FILE (lines: FRAME ACTION down|up)
  --screenshot-at F:P    write frame F to the PNG file P (repeatable)
  --state-out FILE       write the end state as JSON to FILE
  --list-types           list the component types the game knows, and exit
  --record FILE          write the run's input, settings and state checks to FILE, a replay
  --replay FILE          play a replay with its settings (flags given win); exit 1 where it drifts
  --replay-update        with --replay: rewrite the replay's checks after an intended change
  --help                 show this text
)";
}

// Order matters here: the data roots are set before the physics settings are looked up in them,
// and the seed is settled and the save store opened before the replay session starts. A false
// return leaves the services started so far running.
bool Application::Init(const LaunchOptions& options, const std::filesystem::path& builtInAssets,
                       const std::string& gameName) {
  App() = {};
  App().options = options;
  std::vector<std::filesystem::path> roots = options.dataDirs;
  // The built-in assets go last, behind the folders given with --data-dir, which keep their
  // command-line order.
  roots.push_back(builtInAssets);
  // Templates keep pointers to the clips they name: both are read afresh only when the folders change.
  if (roots != Resources::Roots()) {
    Templates::ClearCache();
    Resources::SetRoots(roots);
    AudioLibrary::SetRoots(roots);
  }
  AudioLibrary::SetCacheFolders(AudioLibrary::BakedFolder(), SoundCache::UserFolder(gameName));
  // The seed is settled here so that a recording can write it down.
  App().options.seed = options.seed.value_or(
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  Random::Seed(*App().options.seed);
  Time::Reset();

  if (options.headless) {
    // The final 0 means an SDL_VIDEODRIVER already set in the environment is kept.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  // Sound goes through OpenAL (AudioMixer), not SDL.
  Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | (options.headless ? 0u : SDL_INIT_VIDEO);
  if (SDL_Init(flags) != 0) {
    Log::Error(std::string("cannot start SDL: ") + SDL_GetError());
    return false;
  }
  // A missing settings file is fine and start-up goes on; one that is found but fails to load
  // stops it.
  if (auto file = Resources::Find("settings", "physics", ".json")) {
    std::string error;
    if (!PhysicsSettings::Load(*file, error)) {
      Log::Error(error);
      return false;
    }
  }
  if (!options.inputFile.empty()) {
    std::string error;
    App().script = InputScript::Load(options.inputFile, error, options.inputActions);
    if (!App().script) {
      Log::Error(error);
      return false;
    }
  }
  if (!ReplaySession::KeepsProgressInMemory(options)) {
    // Failing to open the store costs only the saved progress, so it is a warning and the game
    // still starts.
    auto store = DataFolder::StoreFile(gameName, options.saveDir);
    if (!SaveStore::Open(store))
      Log::Warning("progress will not be saved this time: cannot open " + store.string());
  }
  // Gets the stored options, not the caller's, because only the stored ones hold the seed chosen
  // above.
  if (std::string error; !ReplaySession::Start(App().options, gameName, error)) {
    Log::Error(error);
    return false;
  }
  GraphicsConfig graphics;
  graphics.headless = options.headless;
  graphics.fullscreen = options.fullscreen;
  graphics.logicalWidth = graphics.windowWidth = options.screenWidth;
  graphics.logicalHeight = graphics.windowHeight = options.screenHeight;
  if (!Graphics::Init(graphics)) return false;
  if (!options.headless) {  // the window shows a frame at once, before the sound device and the scenes
    Graphics::Clear(Color{0, 0, 0, 1});
    Graphics::Present();
  }
  AudioMixer::Init(options.headless);
  SceneManager::LoadBuildList();
  return true;
}

// Returns 0 only if the replay session reported no failure, each requested screenshot was written
// and the state file, if asked for, was saved.
int Application::Run() {
  const auto& o = App().options;
  const float step = o.Step();
  FixedStepClock clock(step);
  bool ok = true, outputFailed = false;
  // A negative frame limit means no limit, and 0 runs no frame at all. `ok` is captured by
  // reference, so a replay that fails ends the loop at the next test.
  auto running = [&] { return ok && !App().quit && (o.frames < 0 || App().frame < o.frames); };
  while (running()) {
    // Headless runs go as fast as they can; a window simulates the steps that real time paid for.
    const int due = o.headless ? 1 : clock.StepsDue();
    // Sleeps out the time until the next step; the loop below then has nothing to do and the clock
    // is asked again.
    if (due == 0) clock.WaitForStep();
    // The stop condition is tested before each step as well, so a quit or the frame limit in
    // mid-batch drops the steps left.
    for (int i = 0; i < due && running(); ++i) {
      // Kept from before RunFrame, which raises the counter; screenshots are matched against the
      // number under which the frame was drawn.
      const int frame = App().frame;
      // When three steps are due, only the one with i = 2 is drawn.
      App().drawThisFrame = i + 1 == due;
      RunFrame(step);
      for (const auto& [at, file] : o.screenshots)
        if (at == frame && !Graphics::SaveScreenshot(file)) {
          Log::Error("could not write the screenshot " + file);
          outputFailed = true;  // a run asked for a picture it did not get has failed
        }
      ok = ReplaySession::EndFrame(App().frame);
    }
  }
  // Finish stands on the left of && so that it runs even when the loop ended on a failure.
  ok = ReplaySession::Finish(App().frame) && ok;
  if (!o.stateOut.empty() && !StateDump::Write(o.stateOut)) return 1;
  return ok && !outputFailed ? 0 : 1;
}

// The world is emptied first, while physics, sound and graphics are still up for whatever its
// objects release. SDL goes last because the window belongs to it.
void Application::Shutdown() {
  World::Get().Reset();
  Physics::Shutdown();
  AudioMixer::Shutdown();
  UiRenderer::Shutdown();
  Graphics::Shutdown();
  SaveStore::Close();
  SDL_Quit();
}

// Only sets the flag: the current frame runs to its end, then Run stops.
void Application::Quit() {
  App().quit = true;
}

int Application::AddFocusListener(std::function<void(bool focused)> listener) {
  const int id = Focus().nextId++;
  Focus().listeners.push_back({id, std::move(listener)});
  return id;
}

void Application::RemoveFocusListener(int id) {
  // An unknown or already removed number matches nothing and is harmless.
  std::erase_if(Focus().listeners, [id](const FocusListener& l) { return l.id == id; });
}
void Application::RequestResolution(int width, int height) {
  Graphics::RequestWindowSize(width, height);
}
Vec2 Application::WindowSize() {
  int w = 0, h = 0;
  if (SDL_Window* window = Graphics::Window()) SDL_GetWindowSize(window, &w, &h);
  // Covers both a missing window and one that reports a zero side, so callers can divide by the
  // result as long as the logical size isn't zero.
  if (w == 0 || h == 0) return Graphics::LogicalSize();
  return {float(w), float(h)};
}

// True means the opener was started, not that a page appeared. The scheme test is case-sensitive
// and looks only at the start of the text; an empty address is turned down without a warning.
bool Application::OpenURL(const std::string& url) {
  // Only web addresses, and never through a shell: the address is one argument of xdg-open.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    if (!url.empty()) Log::Warning("not opening '" + url + "': only http and https addresses are opened");
    return false;
  }
  // A headless run reports success without starting anything, so game code follows the same path
  // as in a window.
  if (App().options.headless) return true;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    Log::Warning("cannot open a browser for " + url);
    return false;
  }
  // The child has to be waited for or it stays behind as a zombie. A detached thread does that, so
  // the frame loop isn't held up; it copies the pid because this function returns first.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace engine
